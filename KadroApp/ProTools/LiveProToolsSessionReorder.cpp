// Track order through the temporary folder: the wanted names are ordered among their siblings,
// folder by folder, with the planner's moves; the result is checked and one retry pass made. Tracks
// are lifted out of folders to the top level the same way.
#include "KadroApp/ProTools/LiveProToolsSession.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "KadroApp/ProTools/TrackNameList.h"

#include "KadroShared/Core/Utils/Log.h"

#include <set>

namespace kadro {

using norvi::protools::PTSLTrackInsertionPoint;
using ProToolsTrack = norvi::protools::Track;

namespace {

std::vector<std::string> namesOf(const std::vector<ProToolsTrack>& tracks) {
    std::vector<std::string> out;
    out.reserve(tracks.size());
    for (const auto& t : tracks)
        out.push_back(t.name);
    return out;
}

bool holdsName(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> filtered(const std::vector<std::string>& names,
                                  const std::vector<std::string>& among) {
    std::vector<std::string> out;
    for (const auto& n : names)
        if (holdsName(among, n)) out.push_back(n);
    return out;
}

std::vector<TrackReorderPlan::Container> unsatisfiedContainers(const std::vector<ProToolsTrack>& tracks,
                                                               const std::vector<std::string>& desired) {
    std::vector<TrackReorderPlan::SessionTrack> pairs;
    for (const auto& t : tracks)
        pairs.emplace_back(t.name, t.parent);
    auto containers = TrackReorderPlan::containers(pairs, desired);
    std::erase_if(containers, [](const auto& c) {
        return filtered(c.current, c.desired) == filtered(c.desired, c.current);
    });
    return containers;
}

std::vector<std::string> topLevelOrder(const std::vector<ProToolsTrack>& tracks) {
    std::vector<std::string> out;
    for (const auto& t : tracks)
        if (t.parent.empty()) out.push_back(t.name);
    return out;
}

// The group followed by the anchor (or alone, then ending the top level) in the top-level order.
bool landed(const std::vector<ProToolsTrack>& tracks, const std::vector<std::string>& group,
            const std::optional<std::string>& anchor) {
    const auto top = topLevelOrder(tracks);
    auto run = group;
    if (anchor) run.push_back(*anchor);
    const auto at = std::find(top.begin(), top.end(), group.front());
    if (at == top.end() || static_cast<std::size_t>(top.end() - at) < run.size()) return false;
    if (!std::equal(run.begin(), run.end(), at)) return false;
    return anchor || top.back() == group.back();
}

} // namespace

ReorderFolderMove LiveProToolsSession::folderMove() {
    return ReorderFolderMove{channels_, *ui_, *this, policy_.reorderLandingWait};
}

asio::awaitable<void> LiveProToolsSession::reorderTracks(std::vector<std::string> to) {
    auto work = [](LiveProToolsSession& self, std::vector<std::string> to) -> asio::awaitable<void> {
        const auto wanted = TrackNameList::distinct(to);
        if (wanted.size() < 2) co_return;
        auto folder = self.folderMove();
        auto reading = self.channels_.kitTracks();
        auto tracks = co_await std::move(reading);
        const auto atStart = namesOf(tracks);
        auto removing = folder.removeReorderFolder(std::move(tracks), "left by a previous run");
        tracks = co_await std::move(removing);
        auto unsatisfied = unsatisfiedContainers(tracks, wanted);
        if (unsatisfied.empty()) {
            Log::automation().info("[Reorder] Pro Tools already has the order (" +
                                   std::to_string(wanted.size()) + " tracks)");
            co_return;
        }
        std::int64_t moves = 0;
        for (int pass = 1;; ++pass) {
            auto simulated = namesOf(tracks);
            auto passing = self.runReorderPass(folder, unsatisfied, simulated, moves);
            co_await std::move(passing);
            auto rereading = self.channels_.kitTracks();
            auto after = co_await std::move(rereading);
            auto tidying = folder.removeReorderFolder(std::move(after), "after pass " + std::to_string(pass));
            tracks = co_await std::move(tidying);
            unsatisfied = unsatisfiedContainers(tracks, wanted);
            if (!unsatisfied.empty() && pass == 1) {
                Log::automation().info("[Reorder] Order still wrong in " +
                                       std::to_string(unsatisfied.size()) +
                                       " container(s) after the first pass; retrying once");
                continue;
            }
            break;
        }
        const auto present = namesOf(tracks);
        std::vector<std::string> missing;
        for (const auto& n : wanted)
            if (holdsName(atStart, n) && !holdsName(present, n)) missing.push_back(n);
        if (!missing.empty()) {
            Log::automation().error("[Reorder] " + TrackNameList::quoted(missing) +
                                    " are GONE from the session after the reorder");
            throw ProToolsSessionError::tracksMissingAfterReorder(missing);
        }
        if (unsatisfied.empty()) {
            Log::automation().info("[Reorder] Pro Tools has the order: " + std::to_string(moves) +
                                   " move(s)");
            co_return;
        }
        const auto actual = filtered(present, wanted);
        const auto expected = filtered(wanted, present);
        Log::automation().error(
            "[Reorder] Order still wrong after the retry: " + TrackNameList::quoted(actual) + ", wanted " +
            TrackNameList::quoted(expected));
        throw ProToolsSessionError::trackOrderNotApplied(expected, actual);
    }(*this, std::move(to));
    co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::runReorderPass(ReorderFolderMove& folder,
                                                          std::vector<TrackReorderPlan::Container> containers,
                                                          std::vector<std::string>& simulated,
                                                          std::int64_t& moves) {
    for (const auto& container : containers) {
        const std::string exit = container.folder.empty() ? "Top" : container.folder;
        for (const auto& move : TrackReorderPlan::moves(container.current, container.desired)) {
            const auto& leader = move.group.front();
            const bool leaderIsFirstTrack = !simulated.empty() && simulated.front() == leader;
            Log::automation().info("[Reorder] Moving " + TrackNameList::quoted(move.group) + " " +
                                   (move.moveAbove ? "above" : "below") + " " + Log::quoted(move.anchor) +
                                   ", out through '" + exit + "'");
            auto moving = folder.perform(
                move.group, move.moveAbove ? PTSLTrackInsertionPoint::before : PTSLTrackInsertionPoint::after,
                move.anchor, leaderIsFirstTrack, exit);
            co_await std::move(moving);
            simulated = TrackReorderPlan::applying({move}, std::move(simulated));
            ++moves;
        }
    }
}

asio::awaitable<void> LiveProToolsSession::moveTracks(std::vector<std::string> names,
                                                      std::optional<std::string> toTopLevelBefore) {
    auto work = [](LiveProToolsSession& self, std::vector<std::string> names,
                   std::optional<std::string> anchor) -> asio::awaitable<void> {
        auto folder = self.folderMove();
        auto reading = self.channels_.kitTracks();
        auto read = co_await std::move(reading);
        auto removing = folder.removeReorderFolder(std::move(read), "left by a previous run");
        const auto tracks = co_await std::move(removing);
        std::vector<std::string> group;
        for (const auto& t : tracks)
            if (holdsName(names, t.name)) group.push_back(t.name);
        if (group.empty() || landed(tracks, group, anchor)) co_return;

        const std::string placement = anchor ? "above " + Log::quoted(*anchor) : "at the end";
        Log::automation().info("[Reorder] Moving " + TrackNameList::quoted(group) + " to the top level " +
                               placement + ", out through 'Top'");
        const bool leaderIsFirstTrack = !tracks.empty() && tracks.front().name == group.front();
        auto moving =
            folder.perform(group, anchor ? PTSLTrackInsertionPoint::before : PTSLTrackInsertionPoint::last,
                           anchor, leaderIsFirstTrack, "Top");
        co_await std::move(moving);

        auto rereading = self.channels_.kitTracks();
        const auto after = co_await std::move(rereading);
        const auto present = namesOf(after);
        std::vector<std::string> missing;
        for (const auto& n : group)
            if (!holdsName(present, n)) missing.push_back(n);
        if (!missing.empty()) {
            Log::automation().error("[Reorder] " + TrackNameList::quoted(missing) +
                                    " are GONE from the session after the move");
            throw ProToolsSessionError::tracksMissingAfterReorder(missing);
        }
        if (landed(after, group, anchor)) co_return;
        auto expected = group;
        if (anchor) expected.push_back(*anchor);
        const auto actual = filtered(topLevelOrder(after), expected);
        Log::automation().error("[Reorder] " + TrackNameList::quoted(group) +
                                " did not reach the top level " + placement + ": " +
                                TrackNameList::quoted(actual));
        throw ProToolsSessionError::trackOrderNotApplied(expected, actual);
    }(*this, std::move(names), std::move(toTopLevelBefore));
    co_await onMain(std::move(work));
}

} // namespace kadro
