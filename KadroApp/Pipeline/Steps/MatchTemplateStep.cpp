/*
 * Plans which session tracks go onto which template tracks, clears away leftovers and hands the
 * remaining routes to the matcher. The plan needs the session's current track names, so these are
 * read first, with retries while Pro Tools is busy. Leftovers are deleted before any routing, and
 * tracks already on their template are taken out of the matcher's work. The matcher's renames go
 * back into the run context, keyed by track id, before unmoved tracks are raised as an error, so a
 * partial result is kept.
 */
#include "KadroApp/Pipeline/Steps/MatchTemplateStep.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Pipeline/Gestures/TrackDeletionGuard.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/Pipeline/Template/TemplateRouting.h"
#include "KadroApp/Pipeline/Template/TemplateTrackMatcher.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Utils/Log.h"

#include <asio/this_coro.hpp>

#include <algorithm>
#include <chrono>

namespace kadro {

namespace {

// With two seconds of sleep after each failed read, ten failures add about twenty seconds of
// waiting.
constexpr int matchTrackNameAttempts = 10;

// Gives "[A → B, C → D]" for the log, or "[]" without routes. A length above 1 means that
// something already follows the bracket, so a comma is due.
std::string matchRouteList(const std::vector<TemplateRouting::Route>& routes) {
    std::string out = "[";
    for (const auto& r : routes)
        out += (out.size() > 1 ? ", " : "") + r.track + " \u2192 " + r.templateTrack;
    return out + "]";
}

// Gives the row its own pending detail back when the routing ends, however it ends.
struct RowDetailBack {
    ImportRunContext& context;
    ImportRow row;
    ~RowDetailBack() {
        // The matching row of its own keeps the detail that the routing reported last, which is
        // its result count.
        if (row == ImportRow::matchingTemplate) return;
        // An exception leaving a destructor would end the program, so a failed report is dropped.
        try {
            context.reportDetail(std::string(pendingDetail(row)));
        } catch (...) {
        }
    }
};

} // namespace

asio::awaitable<void> MatchTemplateStep::run(ImportRunContext& context) {
    const auto& job = context.job;
    // The checks up to the track read leave without touching the session: template tracks switched
    // off, no template track required, or no template path. An empty path counts as none.
    if (!job.importsTemplateTracks) {
        Log::ptsl().info("[Template] Matching skipped: template tracks off for this import");
        co_return;
    }
    const auto& settings = job.importSettings.categorySettings;
    if (TemplateRouting::requiredTemplateTracks(settings, job.trackRoutings).empty()) co_return;
    if (job.templatePath.value_or("").empty()) {
        Log::ptsl().info("[Template] Matching skipped: no template chosen");
        co_return;
    }

    auto reading = readTrackNames(context);
    const auto sessionTracks = co_await std::move(reading);
    const auto project = job.scopedEdited();
    const auto liveName = [&context](const Track& t) { return context.proToolsName(t); };
    const auto plan = TemplateRouting::plan(sessionTracks, project, settings, job.importSettings.namingStyle,
                                            job.trackRoutings, context.preexistingTrackNames,
                                            context.mergedStereoNames, liveName);
    Log::ptsl().info("[Template] " + std::to_string(plan.routes.size()) +
                     " route(s): " + matchRouteList(plan.routes));
    // Comes before the check for empty routes, so leftovers are deleted even when nothing is to be
    // routed.
    if (!plan.leftovers.empty()) {
        auto deleting = deleteEmptyLeftovers(plan.leftovers, context.session);
        co_await std::move(deleting);
    }
    if (plan.routes.empty()) co_return;

    // The row may be another step's: while the routing runs its line says so.
    context.reportDetail("Routing " + std::to_string(plan.routes.size()) +
                         " track(s) onto the template\u2019s tracks");
    // Must stay a named local: it lives until the coroutine ends, so its destructor also runs when
    // the error at the end is thrown.
    const RowDetailBack detailBack{context, row()};
    TemplateTrackMatcher matcher(context.session, context.waitClock);
    // Without a track list no track can be shown to be in place, so every route goes to the
    // matcher.
    auto listing = matcher.readTrackList(5);
    const auto list = co_await std::move(listing);
    // A track an earlier run already put on its template track stays as it is.
    std::vector<TemplateRouting::Route> routes;
    std::vector<std::string> inPlace;
    for (const auto& route : plan.routes) {
        if (list && TemplateTrackMatcher::standsOnItsTemplate(route, *list))
            inPlace.push_back(route.track);
        else
            routes.push_back(route);
    }
    if (!inPlace.empty())
        Log::ptsl().info("[Template] Already on their template tracks, left as they are: " +
                         NameList::quoted(inPlace));
    // Stays empty when every track is already in place; the code below then finds nothing renamed,
    // moved or left.
    TemplateTrackMatcher::Outcome outcome;
    if (!routes.empty()) {
        auto matching = matcher.match(routes);
        outcome = co_await std::move(matching);
    }
    // The inner loop does not stop at the first hit, so every project track whose current name is
    // the old one gets the new name.
    for (const auto& [oldName, newName] : outcome.renamed)
        for (const auto& track : project.tracks)
            if (context.proToolsName(track) == oldName) context.liveNames[track.id] = newName;
    for (const auto& warning : outcome.warnings)
        context.warn(warning);

    // Tracks in place count as matched: two moved and one in place out of four routes read "3 of
    // 4".
    if (row() == ImportRow::matchingTemplate)
        context.reportDetail(std::to_string(outcome.moved.size() + inPlace.size()) + " of " +
                             std::to_string(plan.routes.size()) + " track(s) matched to the template");
    // Tracks the plan routed and the matcher left where they were: the row says so, the job goes on.
    std::vector<IssueItem> left;
    // Checks only the routes given to the matcher, so tracks already in place are never listed as
    // left.
    for (const auto& route : routes)
        if (std::find(outcome.moved.begin(), outcome.moved.end(), route.track) == outcome.moved.end())
            left.push_back(IssueItem{route.track, std::nullopt, std::nullopt});
    if (left.empty()) co_return;
    // A stop and a failed move end in the same error with the same list; the cancellation state
    // only selects the wording.
    const bool stopped = isCancelled(co_await asio::this_coro::cancellation_state);
    const auto message = std::to_string(left.size()) + " of " + std::to_string(plan.routes.size()) +
                         (stopped ? " track(s) were not moved onto the template\u2019s tracks before the stop"
                                  : " track(s) could not be moved onto the template\u2019s tracks") +
                         " and stay as imported";
    // Thrown last, after names, warnings and the count have been passed on; anything placed below
    // would be skipped for partly matched jobs.
    throw ImportStepError(message, true, std::move(left));
}

// A successful read returns from inside the try block. A failed one falls through to the wait,
// which has to stand outside the handler because co_await is not allowed there.
asio::awaitable<std::vector<std::string>> MatchTemplateStep::readTrackNames(ImportRunContext& context) {
    for (int attempt = 1; attempt <= matchTrackNameAttempts; ++attempt) {
        try {
            auto reading = context.session.trackNames(true);
            co_return co_await std::move(reading);
        } catch (const std::exception&) {
        }
        co_await endIfCancelled(); // a stop ends the waiting
        Log::ptsl().info("[Template] Pro Tools busy, reading the tracks again (" + std::to_string(attempt) +
                         "/" + std::to_string(matchTrackNameAttempts) + ")");
        auto waiting = context.waitClock->sleep(std::chrono::seconds(2));
        co_await std::move(waiting);
    }
    throw ImportStepError("Could not read the session's tracks");
}

// The guard decides what may be deleted; this method turns its outcome into log lines. Kept or
// undeleted tracks raise no error here, so the routing goes on with them still in the session.
asio::awaitable<void> MatchTemplateStep::deleteEmptyLeftovers(std::vector<std::string> names,
                                                              ProToolsSessionControlling& on) {
    auto deleting = TrackDeletionGuard::deleteTracks(on, names);
    const auto outcome = co_await std::move(deleting);
    // Collected so that unreadable tracks share one log line, while the other kept tracks get a
    // line each with their reason.
    std::vector<std::string> unreadable;
    for (const auto& kept : outcome.kept) {
        switch (kept.reason) {
        case TrackDeletionGuard::Keep::unreadable:
            unreadable.push_back(kept.track);
            break;
        case TrackDeletionGuard::Keep::holdsClips:
            Log::ptsl().error("[Template] " + Log::quoted(kept.track) +
                              " is a merged pair's leftover but holds clips: left in place");
            break;
        default:
            Log::ptsl().error(
                "[Template] " + Log::quoted(kept.track) +
                " is a merged pair's leftover but not an empty audio track of the session: left in place");
        }
    }
    if (!unreadable.empty())
        Log::ptsl().error("[Template] Could not read the session to check " + NameList::quoted(unreadable) +
                          ": left in place");
    if (!outcome.deleted.empty())
        Log::ptsl().info("[Template] Deleted the merged pairs' leftovers " +
                         NameList::quoted(outcome.deleted) + " instead of routing them");
    if (!outcome.notDeleted.empty())
        Log::ptsl().error("[Template] Leftovers not deleted: " + NameList::quoted(outcome.notDeleted));
}

} // namespace kadro
