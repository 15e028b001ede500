#include "KadroApp/Pipeline/SessionTrackNames.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

asio::awaitable<std::optional<std::set<std::string>>> SessionTrackNames::readOrNone(ProToolsSessionControlling& session,
                                                                                    std::string_view purpose) {
    std::exception_ptr failure;
    try {
        auto reading = session.trackNames(false);
        const auto names = co_await std::move(reading);
        co_return std::set<std::string>(names.begin(), names.end());
    } catch (...) {
        failure = std::current_exception();
    }
    if (isAbortFailure(failure)) std::rethrow_exception(failure);
    Log::ptsl().error("[Import] Could not read the track names " + std::string(purpose) + ": " +
                      describeFailure(failure));
    co_return std::nullopt;
}

} // namespace kadro
