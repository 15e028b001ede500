/*
 * Deletes tracks by name and returns those still present. One scripting command for all of them is
 * tried first; whatever the track list still shows afterwards goes through the Track menu, one
 * track at a time, each emptied of clips and then tried up to a set number of times. Success is
 * judged from the track list, not from a command's answer. Reads that fail count as "still there",
 * so a track is reported gone only when a list without it was seen.
 */
#include "KadroApp/ProTools/TrackDeletion.h"
#include "KadroApp/ProTools/EditSelectionLinks.h"
#include "KadroApp/ProTools/TrackNameList.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <limits>

namespace kadro {

// At least one attempt is kept: a count of 0 or -2 becomes 1.
TrackDeletion::TrackDeletion(ProToolsChannels& channels, ProToolsUIAutomating& ui,
                             const ConditionWait& trackGoneWait, int attempts)
    : channels_(channels), ui_(ui), trackGoneWait_(trackGoneWait), attempts_(std::max(attempts, 1)) {}

asio::awaitable<std::vector<std::string>> TrackDeletion::perform(std::vector<std::string> named) {
    const auto working = TrackNameList::distinct(named);
    if (working.empty()) co_return std::vector<std::string>{};

    std::exception_ptr refused;
    try {
        auto deleting = channels_.withKit<void>([&](Kit& kit) { return kit.deleteTracks(working); });
        co_await std::move(deleting);
    } catch (const std::exception&) {
        refused = std::current_exception();
    }
    std::vector<std::string> remaining;
    if (refused) {
        Log::ptsl().info("[PT] DeleteTracks not available here (" + describeFailure(refused) +
                         "); deleting through the Track menu");
        // After a refusal there is no deletion to wait for, so one look is enough. It drops names
        // that are not in the session, which the menu could not select.
        auto checking = present(working, false);
        remaining = co_await std::move(checking);
        if (remaining.empty()) co_return remaining;
    } else {
        auto waiting = present(working, true);
        remaining = co_await std::move(waiting);
        if (remaining.empty()) {
            Log::ptsl().info("[PT] Deleted " + std::to_string(named.size()) + " track(s) with DeleteTracks");
            co_return remaining;
        }
        Log::ptsl().error("[PT] DeleteTracks answered but " + TrackNameList::quoted(remaining) +
                          " are still there; trying the Track menu");
    }
    auto fallback = deleteThroughMenu(std::move(remaining));
    co_return co_await std::move(fallback);
}

asio::awaitable<std::vector<std::string>>
TrackDeletion::deleteThroughMenu(std::vector<std::string> remaining) {
    // Needed once, before the first track: clearing clips relies on the track selection and the
    // timeline selection acting together.
    auto linking = EditSelectionLinks::turnOn(ui_);
    co_await std::move(linking);
    std::vector<std::string> survivors;
    // A track that survives does not stop the others; its name is collected for the caller.
    for (const auto& name : remaining) {
        auto clearing = clearClips(name);
        co_await std::move(clearing);
        auto deleting = deleteThroughTrackMenu(name);
        if (co_await std::move(deleting)) {
            Log::ptsl().info("[PT] Deleted " + Log::quoted(name) + " through the Track menu");
        } else {
            Log::ptsl().error("[PT] " + Log::quoted(name) + " survived " + std::to_string(attempts_) +
                              " delete attempts");
            survivors.push_back(name);
        }
    }
    co_return survivors;
}

asio::awaitable<std::vector<std::string>> TrackDeletion::present(std::vector<std::string> names,
                                                                 bool waiting) {
    // Starts with all names, so if no read succeeds they are all reported as still present.
    std::vector<std::string> remaining = names;
    // Rebuilds the list from `names` on each read. With A and B asked for and only B still listed,
    // `remaining` becomes B and the wait goes on; it ends when none is left.
    const TracksSeen shown = [&names, &remaining](const auto& tracks) {
        std::vector<std::string> still;
        for (const auto& name : names)
            if (std::any_of(tracks.begin(), tracks.end(), [&](const auto& t) { return t.name == name; }))
                still.push_back(name);
        remaining = std::move(still);
        return remaining.empty();
    };
    // An unreadable list leaves the last answer standing.
    const ConditionWait::Condition check = [this, &shown] {
        return channels_.checkTracks(shown, [] { return false; });
    };
    if (waiting) {
        auto wait = trackGoneWait_.until(check);
        if (!co_await std::move(wait)) co_await endIfCancelled(); // a stop is no track left standing
    } else {
        auto once = check();
        co_await std::move(once);
    }
    co_return remaining;
}

// Empties the track so that its menu delete asks nothing; the selection reaches every 64-bit sample
// position, so clips past the 32-bit range are cleared too.
asio::awaitable<void> TrackDeletion::clearClips(std::string onTrack) {
    // A failure here is only noted, since the delete is tried anyway.
    std::exception_ptr failure;
    try {
        // The time range is set first, then the track is chosen with replace, so the cut takes
        // clips from this track alone.
        auto selecting = channels_.withExtension<void>([](norvi::protools::PTSLExtensionClient& raw) {
            return raw.setTimelineSelection(0, std::numeric_limits<std::int64_t>::max());
        });
        co_await std::move(selecting);
        auto choosing = channels_.withKit<void>([&](Kit& kit) {
            return kit.selectTracksByName({onTrack}, norvi::protools::PTSLSelectionMode::replace);
        });
        co_await std::move(choosing);
        auto cutting = channels_.withKit<void>([](Kit& kit) { return kit.cut(); });
        co_await std::move(cutting);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure)
        Log::ptsl().info("[PT] Clearing " + Log::quoted(onTrack) +
                         " before its delete: " + describeFailure(failure) + " (it may be empty already)");
}

asio::awaitable<bool> TrackDeletion::deleteThroughTrackMenu(std::string name) {
    // With attempts_ at 3, the third failed try returns false. Each try selects the track again,
    // as the selection may have changed during the wait.
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        try {
            auto choosing = channels_.withKit<void>([&](Kit& kit) {
                return kit.selectTracksByName({name}, norvi::protools::PTSLSelectionMode::replace);
            });
            co_await std::move(choosing);
            auto deleting = ui_.deleteSelectedTracks();
            co_await std::move(deleting);
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        if (failure)
            Log::automation().error("[PT] Delete of " + Log::quoted(name) + ", attempt " +
                                    std::to_string(attempt) + ": " + describeFailure(failure));
        // The wait runs even after a failed gesture, because the track may have gone all the same.
        // The list decides, not the exception.
        auto waiting = trackGoneWait_.until([this, name]() { return isGone(name); });
        if (co_await std::move(waiting)) co_return true;
        co_await endIfCancelled();
        if (attempt >= attempts_) co_return false;
    }
}

// Not a coroutine itself: it returns the awaitable, and `name` is gone by the time that runs. The
// lambda therefore has to capture it by value.
asio::awaitable<bool> TrackDeletion::isGone(std::string name) {
    // A failed read counts as still there.
    return channels_.checkTracks(
        [name](const auto& tracks) {
            return std::none_of(tracks.begin(), tracks.end(), [&](const auto& t) { return t.name == name; });
        },
        [] { return false; });
}

} // namespace kadro
