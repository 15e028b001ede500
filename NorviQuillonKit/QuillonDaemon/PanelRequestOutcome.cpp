/*
 * Sorts the end of a request into one of three values and turns that value into a frame. failure()
 * finds the kind of an exception, and finalFrame() encodes whichever value is held. Every error
 * goes out through errorFrame(), where an exception while encoding becomes an empty optional
 * instead of reaching the caller.
 */
#include "NorviQuillonKit/QuillonDaemon/PanelRequestOutcome.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelDaemonErrorCode.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include <asio/error.hpp>
#include <system_error>

namespace quillon {

namespace ErrorCode = PanelDaemonErrorCode;

namespace {
constexpr std::string_view routerFailureMessage = "The request failed inside the daemon.";
} // namespace

PanelRequestOutcome PanelRequestOutcome::failure(std::exception_ptr error) {
    const Failure generic{std::string(ErrorCode::routerFailure), std::string(routerFailureMessage)};
    try {
        // Rethrowing is how the type behind an exception_ptr is found; the pointer must not be
        // null.
        std::rethrow_exception(error);
    } catch (const QuillonDaemonError& failure) {
        // Other kinds of daemon error keep their code and message from the panel and give the
        // generic text.
        if (failure.kind() == QuillonDaemonError::Case::refused)
            return PanelRequestOutcome(Failure{failure.code(), failure.message()});
        return PanelRequestOutcome(generic);
    } catch (const std::system_error& e) {
        if (e.code() == asio::error::operation_aborted) return PanelRequestOutcome(Cancelled{});
        return PanelRequestOutcome(generic);
    } catch (...) {
        return PanelRequestOutcome(generic);
    }
}

std::optional<PanelFrame> PanelRequestOutcome::finalFrame(std::uint64_t requestId) && {
    if (auto* result = std::get_if<Bytes>(&value_)) {
        // A payload of exactly maxPayloadLength still goes out as a result; one byte more becomes
        // an error.
        if (result->size() > PanelWire::maxPayloadLength)
            return errorFrame(requestId, ErrorCode::resultTooLarge,
                              "The result does not fit a single frame.");
        // The payload is moved out, so the outcome is spent after this call.
        return PanelFrame(PanelOpcode::result, requestId, std::move(*result));
    }
    if (auto* failure = std::get_if<Failure>(&value_))
        return errorFrame(requestId, failure->code, failure->message);
    return errorFrame(requestId, ErrorCode::cancelled, cancelledMessage);
}

std::optional<PanelFrame> PanelRequestOutcome::errorFrame(std::uint64_t requestId, std::string_view code,
                                                          std::string_view message) {
    try {
        return PanelCodec::errorFrame(requestId, code, message);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace quillon
