// Track creation and deletion. Deletion trusts no single answer: it checks the track list, falls back
// from the scripting command to the Track menu, empties each track before its menu delete and returns
// the names that survived.
#include "KadroApp/ProTools/LiveProToolsSession.h"
#include "KadroApp/ProTools/TrackNameList.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace kadro {

using norvi::protools::PTSLNewTrackType;
using norvi::protools::PTSLTrackInsertionPoint;
using norvi::protools::PTSLTrackTimebase;

namespace {

asio::awaitable<void> createAudioTrack(norvi::protools::PTSLClient& kit, std::string named,
                                       norvi::protools::PTSLTrackFormat format,
                                       PTSLTrackInsertionPoint insertion, std::optional<std::string> before) {
    auto creating = kit.createTracks(1, std::move(named), format, PTSLNewTrackType::audio,
                                     PTSLTrackTimebase::samples, insertion, std::move(before));
    co_await std::move(creating); // the created names are not needed
}

} // namespace

asio::awaitable<void> LiveProToolsSession::createTrack(std::string named, std::int64_t channelCount,
                                                       std::optional<std::string> before) {
    const auto insertion = before ? PTSLTrackInsertionPoint::before : PTSLTrackInsertionPoint::last;
    auto creating = createPlacedTrack(std::move(named), channelCount, insertion, std::move(before));
    co_await std::move(creating);
}

asio::awaitable<void> LiveProToolsSession::createTrackAfter(std::string named, std::int64_t channelCount,
                                                            std::string after) {
    auto creating = createPlacedTrack(std::move(named), channelCount, PTSLTrackInsertionPoint::after,
                                      std::move(after));
    co_await std::move(creating);
}

asio::awaitable<void> LiveProToolsSession::createPlacedTrack(std::string named, std::int64_t channelCount,
                                                             PTSLTrackInsertionPoint insertion,
                                                             std::optional<std::string> reference) {
    const auto format = norvi::protools::trackFormatFor(channelCount);
    if (!format)
        throw std::invalid_argument("Pro Tools has no track width of " + std::to_string(channelCount) +
                                    " channels for " + Log::quoted(named));
    auto work = channels_.withKit<void>([&named, &format, insertion, &reference](Kit& kit) {
        return createAudioTrack(kit, named, *format, insertion, reference);
    });
    co_await onMain(std::move(work));
}

asio::awaitable<std::vector<std::string>> LiveProToolsSession::deleteTracks(std::vector<std::string> named) {
    auto work = [](LiveProToolsSession& self,
                   std::vector<std::string> named) -> asio::awaitable<std::vector<std::string>> {
        const auto working = TrackNameList::distinct(named);
        if (working.empty()) co_return std::vector<std::string>{};

        std::exception_ptr refused;
        try {
            auto deleting = self.channels_.withKit<void>([&](Kit& kit) { return kit.deleteTracks(working); });
            co_await std::move(deleting);
        } catch (const std::exception&) {
            refused = std::current_exception();
        }
        std::vector<std::string> remaining;
        if (refused) {
            Log::ptsl().info("[PT] DeleteTracks not available here (" + describeFailure(refused) +
                             "); deleting through the Track menu");
            auto checking = self.present(working, false);
            remaining = co_await std::move(checking);
            if (remaining.empty()) co_return remaining;
        } else {
            auto waiting = self.present(working, true);
            remaining = co_await std::move(waiting);
            if (remaining.empty()) {
                Log::ptsl().info("[PT] Deleted " + std::to_string(named.size()) + " track(s) with DeleteTracks");
                co_return remaining;
            }
            Log::ptsl().error("[PT] DeleteTracks answered but " + TrackNameList::quoted(remaining) +
                              " are still there; trying the Track menu");
        }
        auto fallback = self.deleteThroughMenu(std::move(remaining));
        co_return co_await std::move(fallback);
    }(*this, std::move(named));
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::vector<std::string>> LiveProToolsSession::deleteThroughMenu(std::vector<std::string> remaining) {
    auto linking = linkEditSelectionOnMain();
    co_await std::move(linking);
    std::vector<std::string> survivors;
    for (const auto& name : remaining) {
        auto clearing = clearClips(name);
        co_await std::move(clearing);
        auto deleting = deleteThroughTrackMenu(name);
        if (co_await std::move(deleting)) {
            Log::ptsl().info("[PT] Deleted " + Log::quoted(name) + " through the Track menu");
        } else {
            Log::ptsl().error("[PT] " + Log::quoted(name) + " survived " +
                              std::to_string(std::max(policy_.deleteAttempts, 1)) + " delete attempts");
            survivors.push_back(name);
        }
    }
    co_return survivors;
}

asio::awaitable<std::vector<std::string>> LiveProToolsSession::present(std::vector<std::string> names, bool waiting) {
    std::vector<std::string> remaining = names;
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
        auto wait = policy_.trackGoneWait.until(check);
        if (!co_await std::move(wait)) co_await endIfCancelled(); // a stop is no track left standing
    } else {
        auto once = check();
        co_await std::move(once);
    }
    co_return remaining;
}

// Empties the track so that its menu delete asks nothing; the selection reaches every 64-bit sample
// position, so clips past the 32-bit range are cleared too.
asio::awaitable<void> LiveProToolsSession::clearClips(std::string onTrack) {
    std::exception_ptr failure;
    try {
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
        Log::ptsl().info("[PT] Clearing " + Log::quoted(onTrack) + " before its delete: " + describeFailure(failure) +
                         " (it may be empty already)");
}

asio::awaitable<bool> LiveProToolsSession::deleteThroughTrackMenu(std::string name) {
    const int attempts = std::max(policy_.deleteAttempts, 1);
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        try {
            auto choosing = channels_.withKit<void>([&](Kit& kit) {
                return kit.selectTracksByName({name}, norvi::protools::PTSLSelectionMode::replace);
            });
            co_await std::move(choosing);
            auto deleting = ui_->deleteSelectedTracks();
            co_await std::move(deleting);
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        if (failure)
            Log::automation().error("[PT] Delete of " + Log::quoted(name) + ", attempt " + std::to_string(attempt) +
                                    ": " + describeFailure(failure));
        auto waiting = policy_.trackGoneWait.until([this, name]() { return isGone(name); });
        if (co_await std::move(waiting)) co_return true;
        co_await endIfCancelled();
        if (attempt >= attempts) co_return false;
    }
}

asio::awaitable<bool> LiveProToolsSession::isGone(std::string name) {
    try {
        auto reading = channels_.kitTracks();
        const auto tracks = co_await std::move(reading);
        co_return std::none_of(tracks.begin(), tracks.end(), [&](const auto& t) { return t.name == name; });
    } catch (const std::exception&) {
        co_return false; // a failed read counts as still there
    }
}

asio::awaitable<void> LiveProToolsSession::linkEditSelection() {
    auto work = linkEditSelectionOnMain();
    co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::linkEditSelectionOnMain() {
    std::exception_ptr failure;
    std::vector<ProToolsSelectionLink> turnedOn;
    try {
        auto preparing = ui_->prepareProTools();
        turnedOn = co_await std::move(preparing);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure) co_await endIfCancelled(); // a stop is no link left off
    if (failure) {
        Log::automation().error("[PT] Could not make sure the edit selection links are on: " + describeFailure(failure));
        co_return;
    }
    if (turnedOn.empty()) co_return;
    std::string list;
    for (const auto link : turnedOn) list += (list.empty() ? "" : ", ") + std::string(enumText(link));
    Log::automation().info("[PT] Edit selection links turned on: [" + list + "]");
}

} // namespace kadro
