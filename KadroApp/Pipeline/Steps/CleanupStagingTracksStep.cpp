/*
 * Takes the staging tracks named by the consolidation and ends them one by one, by what the
 * session report shows on them and by their planned action. The clip ranges are read before the
 * loop and again after a successful move, because a move changes what the tracks hold. An ordinary
 * failure to move is recorded and keeps that track, and the loop goes on; a cancellation ends the
 * step. Without a multi-AAF manifest nothing is touched.
 */
#include "KadroApp/Pipeline/Steps/CleanupStagingTracksStep.h"

#include "KadroApp/Pipeline/Gestures/ProToolsGestures.h"
#include "KadroApp/Pipeline/Gestures/TrackDeletionGuard.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/MultiAAF/LostClipsWarning.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFConsolidation.h"
#include "KadroApp/Pipeline/NameList.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include <set>

namespace kadro {
namespace {

using StagingAction = MultiAAFStagingTrack::Action::Kind;

// The result is a snapshot keyed by track name; it is out of date as soon as clips move.
asio::awaitable<ProToolsGestures::ClipRanges> readClipRanges(ProToolsSessionControlling& session) {
    auto reading = session.sessionReport();
    const std::string report = co_await std::move(reading);
    co_return ProToolsGestures::clipRanges(norvi::protools::SessionTextParser::parse(report));
}

// Deletes one track through the guard; `withClips` lets its own rows go with it.
asio::awaitable<void> deleteStaging(ProToolsSessionControlling& session, const std::string& name,
                                    bool withClips) {
    auto unwanted = withClips ? TrackDeletionGuard::allRowsOf({name}) : TrackDeletionGuard::UnwantedRow{};
    auto deleting = TrackDeletionGuard::deleteTracks(session, {name}, std::move(unwanted));
    co_await std::move(deleting);
}

// Joins both records of the names from before the job. The second is optional; without it the
// first stands alone.
std::set<std::string> jobStartNames(const ImportRunContext& context) {
    std::set<std::string> out(context.preexistingTrackNames.begin(), context.preexistingTrackNames.end());
    if (context.trackNamesAtStart)
        out.insert(context.trackNamesAtStart->begin(), context.trackNamesAtStart->end());
    return out;
}

} // namespace

asio::awaitable<void> CleanupStagingTracksStep::run(ImportRunContext& context) {
    const auto& job = context.job;
    if (!job.multiAAFManifest) co_return;
    auto& session = context.session;
    const auto& state = context.multiAAF;
    auto tracks = MultiAAFConsolidation::stagingTracks(job.edited, *job.multiAAFManifest, state.plans,
                                                       state.failedEntries);
    const auto startNames = jobStartNames(context);
    // Staging tracks are known by name alone, so a track of the session that happens to bear such
    // a name must be taken out before anything is moved or deleted.
    std::erase_if(tracks, [&](const auto& t) { return startNames.contains(t.name); });
    if (tracks.empty()) co_return;

    auto reading = readClipRanges(session);
    auto ranges = co_await std::move(reading);
    std::vector<std::string> leftBehind;
    for (const auto& track : tracks) {
        const auto& n = track.name;
        const auto found = ranges.find(n);
        // Missing from the report and being empty are different cases: a missing track is passed
        // over, an empty one is deleted.
        if (found == ranges.end()) continue;
        if (found->second.empty()) {
            auto deleting = deleteStaging(session, n, false);
            co_await std::move(deleting);
            continue;
        }
        // Tested before the planned action, as a `remove` would otherwise delete these clips with
        // the track.
        if (state.unmovedClipTracks.contains(n)) { // clips a movement could not place stay with their track
            leftBehind.push_back(n);
            continue;
        }
        if (track.action.kind == StagingAction::keep) {
            Log::ptsl().info("[MultiImport] Staging track " + Log::quoted(n) + " kept: " +
                             std::to_string(found->second.size()) + " clip(s) with nowhere to go");
            continue;
        }
        if (track.action.kind == StagingAction::remove) {
            auto deleting = deleteStaging(session, n, true);
            co_await std::move(deleting);
            continue;
        }
        // Keep and remove have been dealt with above, so from here on the action names a landing
        // track.
        const auto& landing = track.action.to;
        std::exception_ptr failure;
        try {
            auto runs = MultiAAFConsolidation::contiguousRuns(found->second, 0);
            auto moving = ProToolsGestures::moveRanges(std::move(runs), n, landing, session);
            co_await std::move(moving);
        } catch (const std::exception&) {
            // A cancellation leaves at once; any other standard exception is held and dealt with
            // below, outside the handler.
            if (isAbortFailure(std::current_exception())) throw;
            failure = std::current_exception();
        }
        if (failure) {
            Log::ptsl().error("[MultiImport] Could not move " + Log::quoted(n) + " onto " +
                              Log::quoted(landing) + ", kept: " + describeFailure(failure));
            LostClipsWarning::record(context, failure, n, landing);
            continue;
        }
        // A move that returns without failure is not proof enough: the report is read again before
        // the track is deleted. The new ranges also serve the tracks still to come, one of which
        // may have been the landing track.
        auto rereading = readClipRanges(session);
        ranges = co_await std::move(rereading);
        const auto after = ranges.find(n);
        if (after != ranges.end() && !after->second.empty()) {
            Log::ptsl().error("[MultiImport] " + Log::quoted(n) + " still holds " +
                              std::to_string(after->second.size()) + " clip(s) after the move, kept");
            continue;
        }
        auto deleting = deleteStaging(session, n, false);
        co_await std::move(deleting);
    }
    if (!leftBehind.empty())
        context.warn(std::to_string(leftBehind.size()) +
                     " staging track(s) kept: they hold clips that could not be moved: " +
                     NameList::joined(leftBehind));
}

} // namespace kadro
