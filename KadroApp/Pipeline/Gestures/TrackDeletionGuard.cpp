/*
 * Sorts the asked track names into those that may go and those that stay, then has the session
 * delete the first group. The verdict needs two readings to agree: the track list gives the kind
 * of track, the session text shows its rows. Names start in the deleted list as permitted and are
 * moved out again if the session reports them still present, so that list is final only once
 * deleteTracks returns.
 */
#include "KadroApp/Pipeline/Gestures/TrackDeletionGuard.h"

#include "KadroApp/Pipeline/NameList.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include <algorithm>
#include <utility>

namespace kadro {

namespace {

using SessionText = norvi::protools::ProToolsSessionText;

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Why the named track stays, or none when it may go.
std::optional<TrackDeletionGuard::Keep> reasonToKeep(const std::string& name,
                                                     const std::vector<ProToolsTrackInfo>& tracks,
                                                     const SessionText& text,
                                                     const TrackDeletionGuard::UnwantedRow& unwanted) {
    using Keep = TrackDeletionGuard::Keep;
    // The kind comes from the first listed track of this name.
    const auto info =
        std::find_if(tracks.begin(), tracks.end(), [&](const auto& t) { return t.name == name; });
    if (info == tracks.end()) return Keep::unlisted;
    if (ProToolsTrackInfo::isFolder(info->kind)) return Keep::folder;
    if (info->kind != ProToolsTrackInfo::Kind::audio) return Keep::notAudio;
    bool listed = false;
    // The loop goes on after a match because tracks can share a name: one row worth keeping on any
    // of them keeps the name.
    for (const auto& t : text.tracks) {
        if (t.name != name) continue;
        listed = true;
        // One row is enough to keep the track, and with an empty predicate every row counts as a
        // clip to keep. A track without rows passes.
        for (const auto& row : t.rows)
            if (!unwanted || !unwanted(name, row)) return Keep::holdsClips;
    }
    // Without an entry in the text nothing shows that the track is empty, so it stays although the
    // track list knows it.
    if (!listed) return Keep::unlisted;
    return std::nullopt;
}

} // namespace

// Works by absence from the deleted list, so kept and notDeleted names both come back, once each.
// Asked A, B, A, C with B deleted gives A, C.
std::vector<std::string> TrackDeletionGuard::Outcome::remaining(const std::vector<std::string>& asked) const {
    std::vector<std::string> out;
    for (const auto& name : asked)
        if (!contains(deleted, name) && !contains(out, name)) out.push_back(name);
    return out;
}

TrackDeletionGuard::UnwantedRow TrackDeletionGuard::allRowsOf(std::set<std::string> tracks) {
    // The predicate owns the set, so it can outlive this call.
    return [tracks = std::move(tracks)](std::string_view track, const SessionText::Row&) {
        return tracks.contains(std::string(track));
    };
}

TrackDeletionGuard::Outcome TrackDeletionGuard::decide(const std::vector<std::string>& asked,
                                                       const std::vector<ProToolsTrackInfo>& tracks,
                                                       const SessionText& text, const UnwantedRow& unwanted) {
    Outcome outcome;
    for (const auto& name : asked) {
        // A repeat of a permitted name is skipped, so it is sent for deletion once.
        if (contains(outcome.deleted, name)) continue;
        if (auto keep = reasonToKeep(name, tracks, text, unwanted))
            outcome.kept.push_back({name, *keep});
        else
            outcome.deleted.push_back(name);
    }
    return outcome;
}

asio::awaitable<TrackDeletionGuard::Outcome>
TrackDeletionGuard::deleteTracks(ProToolsSessionControlling& session, std::vector<std::string> asked,
                                 UnwantedRow unwanted, std::optional<SessionText> known) {
    Outcome outcome;
    if (asked.empty()) co_return outcome;
    std::exception_ptr unreadable;
    try {
        const auto tracks = co_await session.trackList();
        if (!known) known = norvi::protools::SessionTextParser::parse(co_await session.sessionReport());
        outcome = decide(asked, tracks, *known, unwanted);
    } catch (...) {
        // Cancellation must reach the caller; swallowed here, it would look like an unreadable
        // session.
        if (isAbortFailure(std::current_exception())) throw;
        unreadable = std::current_exception();
    }
    if (unreadable) {
        Log::ptsl().error("[Delete] Keeping " + NameList::quoted(asked) +
                          ": the session could not be read: " + describeFailure(unreadable));
        for (const auto& name : asked)
            outcome.kept.push_back({name, Keep::unreadable});
        co_return outcome;
    }
    for (const auto& kept : outcome.kept)
        if (kept.reason == Keep::holdsClips)
            Log::ptsl().info("[Delete] Keeping " + Log::quoted(kept.track) + ": it holds clips");
    if (outcome.deleted.empty()) co_return outcome;
    const auto doomed = outcome.deleted;
    const auto present = co_await session.deleteTracks(doomed);
    // The predicate also fills notDeleted, which relies on std::erase_if calling it exactly once
    // per element. With A and B permitted and B still present, deleted ends as A and notDeleted as
    // B.
    std::erase_if(outcome.deleted, [&](const auto& name) {
        if (!contains(present, name)) return false;
        outcome.notDeleted.push_back(name);
        return true;
    });
    co_return outcome;
}

} // namespace kadro
