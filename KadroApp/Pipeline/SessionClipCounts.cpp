#include "KadroApp/Pipeline/SessionClipCounts.h"

#include "KadroApp/Pipeline/Movements/ClipEvent.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include <algorithm>
#include <limits>

namespace kadro {

SessionClipCounts::Counts SessionClipCounts::of(const norvi::protools::ProToolsSessionText& text) {
    Counts out;
    for (const auto& track : text.tracks) {
        auto first = std::numeric_limits<std::int64_t>::max();
        for (const auto& row : track.rows)
            if (!ClipEvent::isFadeName(row.clipName)) first = std::min(first, row.channel);
        auto& count = out[track.name];
        count = 0;
        for (const auto& row : track.rows)
            count += row.channel == first && !ClipEvent::isFadeName(row.clipName);
    }
    return out;
}

asio::awaitable<std::optional<SessionClipCounts::Counts>> SessionClipCounts::read(ProToolsSessionControlling& session) {
    std::exception_ptr failure;
    try {
        auto reading = session.sessionReport();
        co_return of(norvi::protools::SessionTextParser::parse(co_await std::move(reading), {}));
    } catch (...) {
        failure = std::current_exception();
    }
    if (isAbortFailure(failure)) std::rethrow_exception(failure);
    co_return std::nullopt;
}

} // namespace kadro
