#pragma once
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quillon {

// How a routed request ended, and the one final frame that tells the panel so.
class PanelRequestOutcome {
public:
    static constexpr std::string_view cancelledMessage = "The request was cancelled.";

    static PanelRequestOutcome result(Bytes payload) { return PanelRequestOutcome(std::move(payload)); }
    // The router's failure: its refusal as it gave it, an abort as a cancellation, anything else as
    // the server's generic failure.
    static PanelRequestOutcome failure(std::exception_ptr error);

    // The result frame, or the error frame; none when an error frame cannot be built.
    std::optional<PanelFrame> finalFrame(std::uint64_t requestId) &&;
    // An error frame; none when it cannot be built.
    static std::optional<PanelFrame> errorFrame(std::uint64_t requestId, std::string_view code,
                                                std::string_view message);

private:
    struct Failure {
        std::string code;
        std::string message;
    };
    struct Cancelled {};
    using Value = std::variant<Bytes, Failure, Cancelled>;

    explicit PanelRequestOutcome(Value value) : value_(std::move(value)) {}

    Value value_;
};

} // namespace quillon
