// Track duplication through the Duplicate Tracks dialog, watched from the track list. A duplication that
// falls short removes the copies it made, so that no half-made set stays in the session.
#include "KadroApp/ProTools/LiveProToolsSession.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "KadroApp/ProTools/TrackNameList.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Utils/Log.h"

#include <set>

namespace kadro {

asio::awaitable<void> LiveProToolsSession::duplicateTracks(std::vector<std::string> names,
                                                           std::int64_t count) {
    auto work = [](LiveProToolsSession& self, std::vector<std::string> names,
                   std::int64_t count) -> asio::awaitable<void> {
        names = TrackNameList::distinct(names);
        if (names.empty() || count <= 0) co_return;
        auto reading = self.trackNames(false);
        const auto existing = co_await std::move(reading);
        const std::set<std::string> before(existing.begin(), existing.end());
        auto selecting = self.selectTracks(names);
        co_await std::move(selecting);
        auto pressing = self.ui_->duplicateSelectedTracks(count);
        const auto lacked = co_await std::move(pressing);

        const auto expected = static_cast<std::int64_t>(names.size()) * count;
        std::vector<std::string> made;
        const TracksSeen counted = [&before, &made, expected](const auto& tracks) {
            made.clear();
            for (const auto& t : tracks)
                if (!before.count(t.name)) made.push_back(t.name);
            return static_cast<std::int64_t>(made.size()) >= expected;
        };
        // An unreadable list leaves `made` as it was.
        auto watching = self.policy_.sessionChangeWait.until(
            [&self, &counted] { return self.channels_.checkTracks(counted, [] { return false; }); });
        if (!co_await std::move(watching)) co_await endIfCancelled(); // a stop is no short duplication

        const auto asked = TrackNameList::quoted(names) + " \u00d7" + std::to_string(count);
        if (static_cast<std::int64_t>(made.size()) == expected) {
            Log::ptsl().info("[PT] Duplicated " + asked + " \u2192 " + TrackNameList::quoted(made) +
                             " (options the dialog lacked: " + TrackNameList::quoted(lacked) + ")");
            co_return;
        }
        Log::ptsl().error("[PT] Duplicate of " + asked + ": expected " + std::to_string(expected) +
                          " new track(s), got " + TrackNameList::quoted(made));
        // Too many new tracks may hold someone else's: only a short set is removed.
        bool removed = false;
        if (!made.empty() && static_cast<std::int64_t>(made.size()) < expected) {
            auto deleting = self.deleteTracks(made);
            const auto left = co_await std::move(deleting);
            removed = left.empty();
            if (!removed)
                Log::ptsl().error("[PT] Copies " + TrackNameList::quoted(left) + " could not be removed");
        }
        throw ProToolsSessionError::duplicationIncomplete(expected, made, removed);
    }(*this, std::move(names), count);
    co_await onMain(std::move(work));
}

} // namespace kadro
