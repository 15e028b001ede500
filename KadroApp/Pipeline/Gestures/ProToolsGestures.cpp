/*
 * Turns a session text into sample ranges per track, and runs a list of ranges as the moves of a
 * single ClipTransfer, whose result decides which exception, if any, the caller gets.
 */
#include "KadroApp/Pipeline/Gestures/ProToolsGestures.h"

#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <utility>

namespace kadro::ProToolsGestures {

ClipRanges clipRanges(const norvi::protools::ProToolsSessionText& text) {
    ClipRanges ranges;
    for (const auto& track : text.tracks) {
        auto& list = ranges[track.name];
        for (const auto& row : track.rows)
            list.push_back({row.startSample, row.endSample});
    }
    return ranges;
}

asio::awaitable<void> moveRanges(std::vector<SampleRange> ranges, std::string source, std::string destination,
                                 ProToolsSessionControlling& session) {
    std::vector<ClipTransferMove> moves;
    for (const auto& range : ranges)
        moves.push_back({{source}, range, 0});
    ClipTransfer transfer(session);
    auto result = co_await transfer.run(std::move(moves), std::move(destination));
    if (!result.failure) co_return;
    // With no clip lost or unconfirmed, the original exception leaves with its type intact, so a
    // caller can still tell a cancellation from other failures. Otherwise its text is wrapped
    // together with both clip lists.
    if (result.lost.empty() && result.unconfirmed.empty()) std::rethrow_exception(result.failure);
    throw ClipTransferError(describeFailure(result.failure), std::move(result.lost),
                            std::move(result.unconfirmed));
}

} // namespace kadro::ProToolsGestures
