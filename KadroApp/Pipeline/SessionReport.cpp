#include "KadroApp/Pipeline/SessionReport.h"

#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/RegularExpression.h"
#include "KadroShared/Core/Utils/TimecodeText.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

namespace kadro {

asio::awaitable<std::optional<SessionReport::SessionText>>
SessionReport::read(ProToolsSessionControlling& session, std::string failing) {
    std::exception_ptr failure;
    try {
        auto reading = session.sessionReport();
        co_return norvi::protools::SessionTextParser::parse(co_await std::move(reading));
    } catch (...) {
        failure = std::current_exception();
    }
    if (isAbortFailure(failure)) std::rethrow_exception(failure);
    Log::ptsl().error(failing + describeFailure(failure));
    co_return std::nullopt;
}

std::int64_t SessionReport::sampleRateOf(const SessionText& text, std::int64_t otherwise) {
    static const RegularExpression digits("[0-9]+");
    const auto match = digits.firstMatch(text.sampleRate);
    const auto rate = match ? TimecodeText::decimalInteger(match->matched()) : std::nullopt;
    return rate && *rate > 0 ? *rate : otherwise;
}

} // namespace kadro
