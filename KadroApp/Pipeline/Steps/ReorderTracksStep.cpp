/*
 * Orders the project's tracks in the session in one of two ways. run reads the live list, takes
 * the project's order and removes what the template matching takes over; it then either asks the
 * session for one full reorder or passes list and names to placeAroundFolders. That method gets a
 * plan from CategoryOrderPlan, moves one track at a time with a target that anchor works out just
 * before the move, and finally reads the session again to compare. A mismatch at the end is
 * thrown, so a normal return from the placements means the order was confirmed or nothing had to
 * move.
 */
#include "KadroApp/Pipeline/Steps/ReorderTracksStep.h"

#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/Pipeline/Template/TemplateRouting.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

#include <asio/this_coro.hpp>

#include <algorithm>

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace kadro {

namespace {

// Keeps the listing's order and includes folders themselves, but not what lies in them. The plan
// and anchor both build on this list, so they speak of the same rows.
std::vector<std::string> topLevelNames(const std::vector<ProToolsTrackInfo>& live) {
    std::vector<std::string> out;
    for (const auto& track : live)
        if (track.parentFolder.empty()) out.push_back(track.name);
    return out;
}

// An exception_ptr can only be examined by rethrowing it. The pointer must not be null, which the
// caller ensures by checking for a failure first.
bool isFullTemporaryFolder(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProToolsSessionError& e) {
        return e.kind() == ProToolsSessionError::Case::reorderFolderNotEmpty;
    } catch (...) {
        return false;
    }
}

// Each project track's live name with its category; unknown and others take their template's category.
CategoryOrderPlan::Categories reorderCategories(const ImportRunContext& context, const Project& project) {
    const auto& settings = context.job.importSettings.categorySettings;
    CategoryOrderPlan::Categories categories;
    // emplace keeps the first entry, so among tracks sharing a live name the earliest one's
    // category counts.
    for (const auto& track : project.tracks)
        categories.emplace(context.proToolsName(track), track.category);
    // A definite category from the project wins over the template's. The reference writes straight
    // into the map, and a name the template does not route keeps its unknown or others.
    for (auto& [name, category] : categories)
        if (category == ClipCategory::unknown || category == ClipCategory::others)
            if (auto routed = CategoryOrderPlan::templateCategory(name, settings)) category = *routed;
    return categories;
}

} // namespace

asio::awaitable<void> ReorderTracksStep::run(ImportRunContext& context) {
    auto live = co_await context.session.trackList();
    std::vector<std::string> sessionNames;
    for (const auto& track : live)
        sessionNames.push_back(track.name);
    const auto matched = templateMatched(context, sessionNames);
    // These names are recorded by ResolveNameConflictsStep before the import, so that step has to
    // run first. With an empty list, tracks the user already had would be ordered along with the
    // imported ones.
    const std::set<std::string> preexisting(context.preexistingTrackNames.begin(),
                                            context.preexistingTrackNames.end());
    std::vector<std::string> names;
    for (auto& name : desiredOrder(
             context.job.scopedEdited(), [&](const Track& t) { return context.proToolsName(t); }, preexisting,
             sessionNames, includesVideo_))
        if (!matched.contains(name)) names.push_back(std::move(name));

    if (context.job.kind == ImportJob::Kind::zedizove && !context.job.importsTemplateTracks) {
        // live is given away here, which is possible because sessionNames holds its own copies.
        // names is passed by reference and stays valid, as this coroutine waits for the placing to
        // end.
        auto placing = placeAroundFolders(context, std::move(live), names);
        co_await std::move(placing);
        co_return;
    }
    // A single track has no order relative to others. The branch above has no such limit, since
    // even one track can lie in the wrong folder.
    if (names.size() < 2) {
        Log::ptsl().info("[Reorder] Nothing to order (" + std::to_string(names.size()) +
                         " project track(s) of the session outside the template matching)");
        co_return;
    }
    Log::ptsl().info("[Reorder] Desired order: " + NameList::quoted(names));
    auto reordering = context.session.reorderTracks(names);
    co_await std::move(reordering);
}

asio::awaitable<void> ReorderTracksStep::placeAroundFolders(ImportRunContext& context,
                                                            std::vector<ProToolsTrackInfo> live,
                                                            const std::vector<std::string>& names) {
    const auto& settings = context.job.importSettings.categorySettings;
    const auto categories = reorderCategories(context, context.job.scopedEdited());
    const auto folderCategories =
        CategoryOrderPlan::templateFolderCategories(live, context.job.templateTrackNames, settings);
    const auto misplaced = CategoryOrderPlan::misplaced(live, categories, folderCategories);

    // Candidates are audio tracks at the top level plus misplaced ones. With A at the top level, B
    // inside its own category's folder and C inside another's, A and C become candidates, C is
    // also put in outside, and B is left alone.
    std::set<std::string> topLevelAudio;
    for (const auto& track : live)
        if (track.parentFolder.empty() && track.kind == ProToolsTrackInfo::Kind::audio)
            topLevelAudio.insert(track.name);
    std::vector<std::string> candidates;
    std::set<std::string> outside;
    for (const auto& name : names) {
        if (!topLevelAudio.contains(name) && !misplaced.contains(name)) continue;
        candidates.push_back(name);
        if (misplaced.contains(name)) outside.insert(name);
    }
    const auto wanted =
        CategoryOrderPlan::categoryOrder(candidates, categories, settings, live, folderCategories, outside);
    const auto plan = candidates.empty() ? std::vector<Placement>{}
                                         : CategoryOrderPlan::anchoredPlan(wanted.order, topLevelNames(live),
                                                                           wanted.folders, outside);
    if (!outside.empty())
        Log::ptsl().info("[Reorder] Out of their category's folder: " +
                         NameList::quoted({outside.begin(), outside.end()}));
    // With nothing to move, the method ends here without the second reading of the session.
    if (plan.empty()) {
        Log::ptsl().info("[Reorder] Pro Tools already has the order (" + std::to_string(wanted.order.size()) +
                         " rows)");
        co_return;
    }
    std::vector<std::string> movedNames;
    for (const auto& placement : plan)
        movedNames.push_back(placement.track);
    Log::ptsl().info("[Reorder] Desired order: " + NameList::quoted(wanted.order) + "; moving " +
                     NameList::quoted(movedNames));

    // A refused move does not end the loop; the track is noted here and the remaining placements
    // are still tried. A single entry is enough to make the method throw at the end.
    std::vector<std::string> leftWhereTheyWere;
    for (const auto& placement : plan) {
        // Asked anew before each placement. Leaving the loop instead of the method lets the check
        // after it run on the moves already made.
        const auto cancellation = co_await asio::this_coro::cancellation_state;
        if (isCancelled(cancellation)) break;
        std::exception_ptr failure;
        try {
            auto finding = anchor(placement, context.session);
            const auto target = co_await std::move(finding);
            // An anchor equal to the track itself means it already stands in place: with A, B, C
            // at the top level and B wanted after A, the row below A is B. An empty target differs
            // from every name, so the move to the end is still sent.
            if (target != placement.track) {
                auto moving = context.session.moveTracks({placement.track}, target);
                co_await std::move(moving);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) continue;
        // This one failure ends the run at once: no further placement is tried and the closing
        // check is skipped.
        if (isFullTemporaryFolder(failure)) std::rethrow_exception(failure);
        const std::string line =
            "[Reorder] " + Log::quoted(placement.track) + " left where it was: " + describeFailure(failure);
        if (isAbortFailure(failure) && isCancelled(cancellation))
            Log::ptsl().info(line); // a move the stop cut short
        else
            Log::ptsl().error(line);
        leftWhereTheyWere.push_back(placement.track);
    }

    // A cancelled run still checks what its placements did: its awaits may not throw meanwhile.
    const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
    // While throwing is on, Asio makes the next co_await of a cancelled coroutine throw, so the
    // listing below would never be read.
    if (cancelled) co_await asio::this_coro::throw_if_cancelled(false);
    std::vector<ProToolsTrackInfo> after;
    // The failure is carried out of the handler because C++ allows no co_await inside one, and
    // throwing on cancellation has to be switched back on before the error leaves.
    std::exception_ptr unread;
    try {
        auto reading = context.session.trackList();
        after = co_await std::move(reading);
    } catch (...) {
        unread = std::current_exception();
    }
    if (cancelled) co_await asio::this_coro::throw_if_cancelled(true);
    if (unread) std::rethrow_exception(unread);
    const std::set<std::string> wantedNames(wanted.order.begin(), wanted.order.end());
    std::set<std::string> present;
    std::vector<std::string> actual, stillInside;
    for (const auto& track : after) {
        present.insert(track.name);
        if (wantedNames.contains(track.name)) actual.push_back(track.name);
        if (outside.contains(track.name) && !track.parentFolder.empty()) stillInside.push_back(track.name);
    }
    // Names gone from the session are taken out of the expectation: if A, B, C was wanted and B no
    // longer exists, A, C is what the session must show.
    std::vector<std::string> expected;
    for (const auto& name : wanted.order)
        if (present.contains(name)) expected.push_back(name);
    if (!stillInside.empty())
        Log::ptsl().error("[Reorder] Still inside a folder of another category: " +
                          NameList::quoted(stillInside));
    // The order alone is not enough: a track still inside a foreign folder or a refused move also
    // counts as failure, even when the sequence of names agrees.
    if (expected == actual && stillInside.empty() && leftWhereTheyWere.empty()) {
        Log::ptsl().info("[Reorder] Pro Tools has the order: " + std::to_string(plan.size()) +
                         " track(s) moved");
        co_return;
    }
    throw ProToolsSessionError::trackOrderNotApplied(expected, actual);
}

std::set<std::string> ReorderTracksStep::templateMatched(const ImportRunContext& context,
                                                         const std::vector<std::string>& sessionNames) {
    const auto& job = context.job;
    if (!job.templatePath || job.templatePath->empty()) return {};
    if (job.kind == ImportJob::Kind::zedizove && !job.importsTemplateTracks) return {};
    const auto routing = TemplateRouting::plan(
        sessionNames, job.scopedEdited(), job.importSettings.categorySettings, job.importSettings.namingStyle,
        job.trackRoutings, context.preexistingTrackNames, context.mergedStereoNames,
        [&](const Track& t) { return context.proToolsName(t); });
    const std::set<std::string> inSession(sessionNames.begin(), sessionNames.end());
    std::set<std::string> out;
    // When the job brings the template's tracks in, each route counts. Otherwise the route's
    // template track must already be in the session, or its track stays in the ordinary ordering.
    for (const auto& route : routing.routes)
        if (job.importsTemplateTracks || inSession.contains(route.templateTrack)) out.insert(route.track);
    return out;
}

std::vector<std::string> ReorderTracksStep::desiredOrder(const Project& of, const LiveName& liveName,
                                                         const std::set<std::string>& preexisting,
                                                         const std::vector<std::string>& sessionNames,
                                                         bool includesVideo) {
    const std::set<std::string> inSession(sessionNames.begin(), sessionNames.end());
    std::set<std::string> seen;
    std::vector<std::string> out;
    // Video is passed over before its name reaches seen, so an audio track of the same name can
    // still take the place. For project tracks A, B, A and a session listing B, A, with nothing
    // there before, the result is A, B.
    for (const auto& track : of.tracks) {
        if (track.mediaType == MediaType::video && !includesVideo) continue;
        auto name = liveName(track);
        if (name.empty() || !seen.insert(name).second) continue;
        if (preexisting.contains(name) || !inSession.contains(name)) continue;
        out.push_back(std::move(name));
    }
    return out;
}

// The placement is taken by value, so the coroutine keeps its own copy across suspensions; the
// session is a reference and must outlive the call.
asio::awaitable<std::optional<std::string>> ReorderTracksStep::anchor(Placement of,
                                                                      ProToolsSessionControlling& on) {
    if (!of.after) co_return of.before;
    // Listed afresh for each placement, as earlier moves change which row follows which. With A,
    // B, C at the top level, after A gives B; after C, or after a name no longer there, gives
    // none.
    const auto live = co_await on.trackList();
    const auto top = topLevelNames(live);
    const auto found = std::find(top.begin(), top.end(), *of.after);
    if (found == top.end() || std::next(found) == top.end()) co_return std::nullopt;
    co_return *std::next(found);
}

} // namespace kadro
