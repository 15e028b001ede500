/*
 * Carries a group of tracks to a new place by way of a temporary folder, and cleans up that
 * folder. A move creates the folder at the target, sends the group in, then out to the exit, and
 * after each step reads the track list to decide whether to go on, since a menu command that ran
 * without error does not prove the tracks moved. When the list can't be read or the group is stuck
 * inside, the folder stays. Leftover folders are dealt with by a separate entry that works on the
 * caller's track list and, unlike the move, throws when the folder has members.
 */
#include "KadroApp/ProTools/ReorderFolderMove.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "KadroApp/ProTools/TrackNameList.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

using norvi::protools::PTSLNewTrackType;
using norvi::protools::PTSLTrackFormat;
using norvi::protools::PTSLTrackInsertionPoint;
using norvi::protools::PTSLTrackTimebase;

namespace {

// Creation, the parent checks and deletion all match the folder by this exact name. The log texts
// spell it out on their own, so a change here must be made there too.
constexpr const char* reorderFolder = "NorviMove";

// The opening bracket makes the length 1, so a length above 1 means an entry was already written
// and a comma is due. A track at the top level shows an empty parent.
std::string mapText(const std::map<std::string, std::string>& map) {
    std::string out = "[";
    for (const auto& [name, parent] : map)
        out += (out.size() > 1 ? ", " : "") + Log::quoted(name) + ": " + Log::quoted(parent);
    return out + "]";
}

// Finds direct members only: a track inside a subfolder has the subfolder as its parent, but the
// subfolder itself is then listed, so the result is still not empty.
std::vector<std::string> membersOf(const std::vector<norvi::protools::Track>& tracks,
                                   const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& t : tracks)
        if (t.parent == folder) out.push_back(t.name);
    return out;
}

} // namespace

ReorderFolderMove::ReorderFolderMove(ProToolsChannels& channels, ProToolsUIAutomating& ui,
                                     ProToolsSessionControlling& session, const ConditionWait& landingWait)
    : channels_(channels), ui_(ui), session_(session), landingWait_(landingWait) {}

asio::awaitable<void> ReorderFolderMove::perform(std::vector<std::string> group,
                                                 PTSLTrackInsertionPoint insertion,
                                                 std::optional<std::string> relativeTo,
                                                 bool leaderIsFirstTrack, std::string exit) {
    if (group.empty()) co_return;
    std::exception_ptr failure;
    try {
        auto creating = channels_.withKit<std::vector<std::string>>([&](ProToolsChannels::Kit& kit) {
            return kit.createTracks(1, reorderFolder, PTSLTrackFormat::mono, PTSLNewTrackType::basicFolder,
                                    PTSLTrackTimebase::samples, insertion, relativeTo);
        });
        co_await std::move(creating);
    } catch (const std::exception&) {
        // A handler can't contain co_await, so the exception is kept and dealt with after the
        // block. The same pattern recurs below.
        failure = std::current_exception();
    }
    if (failure) {
        co_await endIfCancelled(); // a stop is no folder refused
        Log::automation().error(std::string("[Reorder] Could not create the 'NorviMove' folder ") +
                                (relativeTo ? "next to " + Log::quoted(*relativeTo) : "at the end") + ": " +
                                describeFailure(failure));
        co_return;
    }

    // A failed gesture is logged inside moveGroupTo and does not end the move; what counts is
    // where the track list then shows the group.
    auto movingIn = moveGroupTo(group, reorderFolder, leaderIsFirstTrack);
    co_await std::move(movingIn);
    // Settled once every name of the group is listed with the folder as its parent. A name missing
    // from the list counts as not landed, so the wait goes on.
    auto landingIn = parents(group, [&](const ParentMap& map) {
        return std::all_of(group.begin(), group.end(), [&](const auto& n) {
            const auto it = map.find(n);
            return it != map.end() && it->second == reorderFolder;
        });
    });
    const auto in = co_await std::move(landingIn);
    if (!in) {
        Log::automation().error(
            "[Reorder] Track list unreadable after the move into 'NorviMove': leaving the folder untouched");
        co_return;
    }
    // Undone only if no track went in. If A landed and B did not, the move continues, because A
    // must be brought out before the folder may be deleted.
    if (std::none_of(in->begin(), in->end(), [](const auto& e) { return e.second == reorderFolder; })) {
        Log::automation().error("[Reorder] " + TrackNameList::quoted(group) +
                                " did not land in 'NorviMove': undoing this move");
        auto undoing = deleteEmptyReorderFolder();
        co_await std::move(undoing);
        co_return;
    }

    // Looks only at the tracks in the map, so one that is missing from the list does not count as
    // inside. The check of the expected parent further down catches that case.
    const auto isOut = [](const ParentMap& map) {
        return std::none_of(map.begin(), map.end(), [](const auto& e) { return e.second == reorderFolder; });
    };
    std::optional<ParentMap> out;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (attempt == 2)
            Log::automation().info("[Reorder] Group still inside 'NorviMove'; retrying 'Move to \u203a " +
                                   exit + "' once");
        // The flag is false here, whatever the caller passed: inside the folder, the leader has
        // the folder's own row above it and can't be the first track.
        auto movingOut = moveGroupTo(group, exit, false);
        co_await std::move(movingOut);
        auto landingOut = parents(group, isOut);
        out = co_await std::move(landingOut);
        if (!out) {
            Log::automation().error(
                "[Reorder] Track list unreadable after the move out: leaving 'NorviMove' untouched");
            co_return;
        }
        if (isOut(*out)) break;
    }
    // `out` holds a value here, as an unreadable list has returned from within the loop. Getting
    // past this check is what permits the deletion below.
    if (!isOut(*out)) {
        Log::automation().error("[Reorder] " + TrackNameList::quoted(group) +
                                " stuck inside 'NorviMove': NOT deleting the folder");
        co_return;
    }

    // The menu calls the top level "Top", while the track list gives such tracks an empty parent.
    // With exit "Top" the tracks must have parent ""; with exit "Drums", parent "Drums".
    const std::string expectedParent = exit == "Top" ? std::string() : exit;
    const bool allLanded = std::all_of(group.begin(), group.end(), [&](const auto& n) {
        const auto it = out->find(n);
        return it != out->end() && it->second == expectedParent;
    });
    // Tracks that ended up in the wrong place are only reported. They are out of the folder, so it
    // can still be deleted.
    if (!allLanded)
        Log::automation().error(
            "[Reorder] " + TrackNameList::quoted(group) + " left 'NorviMove' but not all of it landed in '" +
            (expectedParent.empty() ? std::string("the top level") : expectedParent) + "': " + mapText(*out));
    auto deleting = deleteEmptyReorderFolder();
    co_await std::move(deleting);
}

asio::awaitable<void> ReorderFolderMove::moveGroupTo(std::vector<std::string> group, std::string destination,
                                                     bool leaderIsFirstTrack) {
    // Needs a group that is not empty; perform returns early for an empty one. The reference stays
    // valid across the awaits because `group` is a by-value parameter kept in the coroutine's
    // frame.
    const auto& leader = group.front();
    std::exception_ptr failure;
    try {
        // The leader is selected alone first, since scrolling works on the selected track and the
        // menu is opened on the leader's row. The whole group is selected again before the move,
        // or only the leader would go.
        auto selectingLeader = session_.selectTracks({leader});
        co_await std::move(selectingLeader);
        auto scrolling = ui_.scrollSelectedTrackIntoView(leader, leaderIsFirstTrack);
        co_await std::move(scrolling);
        auto selectingGroup = session_.selectTracks(group);
        co_await std::move(selectingGroup);
        auto moving = ui_.moveSelectedTracks(leader, destination);
        co_await std::move(moving);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure) co_await endIfCancelled(); // cut short by a stop: no failed move
    if (failure)
        Log::automation().error("[Reorder] 'Move to \u203a " + destination + "' for " +
                                TrackNameList::quoted(group) + ": " + describeFailure(failure));
}

asio::awaitable<std::optional<ReorderFolderMove::ParentMap>>
ReorderFolderMove::parents(std::vector<std::string> names, std::function<bool(const ParentMap&)> settled) {
    // Each successful read replaces this, so when the wait runs out the caller still gets the
    // latest positions, settled or not, and judges them itself.
    std::optional<ParentMap> last;
    bool unreadable = false;
    const ProToolsChannels::TracksSeen landed = [&names, &settled, &last](const auto& tracks) {
        ParentMap map;
        for (const auto& t : tracks)
            if (std::find(names.begin(), names.end(), t.name) != names.end()) map[t.name] = t.parent;
        last = std::move(map);
        return settled(*last);
    };
    // Returning true ends the wait as if the condition were met, so the flag is what tells an
    // unreadable list from a settled one.
    const std::function<bool()> failed = [&unreadable] {
        unreadable = true;
        return true; // no second attempt
    };
    auto waiting =
        landingWait_.until([this, &landed, &failed] { return channels_.checkTracks(landed, failed); });
    if (!co_await std::move(waiting)) co_await endIfCancelled(); // a stop is no move that failed to land
    if (unreadable) co_await endIfCancelled();                   // nor is a read it cut short
    if (unreadable) co_return std::nullopt;
    co_return last;
}

asio::awaitable<void> ReorderFolderMove::deleteEmptyReorderFolder() {
    std::vector<norvi::protools::Track> tracks;
    bool unreadable = false;
    try {
        // Reads the list again rather than relying on the one perform saw, because the members
        // must be known at the time of the deletion.
        auto reading = channels_.kitTracks();
        tracks = co_await std::move(reading);
    } catch (const std::exception&) {
        unreadable = true;
    }
    if (unreadable) {
        co_await endIfCancelled(); // cut short by a stop: the next reorder removes the folder
        Log::automation().error("[Reorder] Track list unreadable: leaving 'NorviMove' untouched");
        co_return;
    }
    if (const auto members = membersOf(tracks, reorderFolder); !members.empty()) {
        Log::automation().error("[Reorder] 'NorviMove' holds " + TrackNameList::quoted(members) +
                                ": NOT deleting it");
        co_return;
    }
    auto deleting = session_.deleteTracks({reorderFolder});
    const auto left = co_await std::move(deleting);
    if (!left.empty()) Log::automation().error("[Reorder] The 'NorviMove' folder is still in the session");
}

asio::awaitable<std::vector<norvi::protools::Track>>
ReorderFolderMove::removeReorderFolder(std::vector<norvi::protools::Track> tracks, std::string reason) {
    // Without such a folder the list goes back unchanged and Pro Tools is not contacted.
    if (std::none_of(tracks.begin(), tracks.end(), [](const auto& t) { return t.name == reorderFolder; }))
        co_return tracks;
    if (const auto members = membersOf(tracks, reorderFolder); !members.empty()) {
        Log::automation().error("[Reorder] 'NorviMove' still holds " + TrackNameList::quoted(members) + " (" +
                                reason + "): NOT deleting it; drag the tracks out and delete it by hand");
        throw ProToolsSessionError::reorderFolderNotEmpty(reorderFolder, members);
    }
    Log::automation().info("[Reorder] Deleting an empty 'NorviMove' folder (" + reason + ")");
    auto deleting = session_.deleteTracks({reorderFolder});
    co_await std::move(deleting);
    // The list from before the deletion is out of date, so a fresh one is preferred. If that read
    // fails, the caller gets its own list without the folder's entry rather than an error.
    bool reread = true;
    std::vector<norvi::protools::Track> after;
    try {
        auto reading = channels_.kitTracks();
        after = co_await std::move(reading);
    } catch (const std::exception&) {
        reread = false;
    }
    if (reread) co_return after;
    std::erase_if(tracks, [](const auto& t) { return t.name == reorderFolder; });
    co_return tracks;
}

} // namespace kadro
