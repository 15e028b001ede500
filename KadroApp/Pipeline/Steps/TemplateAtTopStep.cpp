/*
 * Brings the template's tracks into the session, above what is there, when tracks the job needs
 * are missing. run checks the preconditions and turns a failure into a warning; importIfMissing
 * compares template and session and picks the way. If the session already holds some of the
 * template's tracks, these are renamed aside, the template is imported beside them, its copies are
 * deleted and the old names are given back. Reconciling carries the progress of that sequence, so
 * importReconciled can undo the right part whenever an exception cuts it short. Each import into a
 * non-empty session uses a temporary placeholder track to mark the top.
 */
#include "KadroApp/Pipeline/Steps/TemplateAtTopStep.h"

#include "KadroApp/Pipeline/ImportPipeline.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/Pipeline/Template/TemplateRouting.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <unordered_set>

namespace kadro {

namespace {

bool isSessionTemplatePath(std::string path) {
    // Lower-casing makes "Show.PTXT" match too. The unsigned char parameter matters, as tolower is
    // undefined for negative values.
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return path.ends_with(".ptxt");
}

// Takes the name of each listed track, including those inside folders.
std::vector<std::string> sessionNamesAtTop(const std::vector<ProToolsTrackInfo>& tracks) {
    std::vector<std::string> names;
    for (const auto& t : tracks)
        names.push_back(t.name);
    return names;
}

bool atTopHolds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A folder of the list that no track of it lies in.
bool isEmptyFolder(const std::string& name, const std::vector<ProToolsTrackInfo>& tracks) {
    // A name that is not in the list, or that belongs to something other than a folder, gives
    // false and so is never treated as an empty folder.
    const auto found = std::find_if(tracks.begin(), tracks.end(), [&](const auto& t) { return t.name == name; });
    if (found == tracks.end() || !ProToolsTrackInfo::isFolder(found->kind)) return false;
    return std::none_of(tracks.begin(), tracks.end(), [&](const auto& t) { return t.parentFolder == name; });
}

// Track names read for a check that goes on without them: a failed read gives none.
asio::awaitable<std::vector<std::string>> namesReadOrNone(ProToolsSessionControlling& session) {
    try {
        auto reading = session.trackNames(false);
        co_return co_await std::move(reading);
    } catch (const std::exception&) {
        co_return std::vector<std::string>{};
    }
}

// The template's import, its wait shown on the row until it ends either way.
asio::awaitable<void> importTemplate(ImportRunContext& context, const std::string& path) {
    context.reportDetail("Waiting for Pro Tools to import the template\u2019s tracks (its frame-rate alert is "
                         "answered when it appears)");
    // Held back so that the row's waiting text is replaced after a failure as well as after
    // success.
    std::exception_ptr failure;
    try {
        auto importing = context.session.importTemplateSession(path);
        co_await std::move(importing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (context.currentRow) context.reportDetail(std::string(pendingDetail(*context.currentRow)));
    if (failure) std::rethrow_exception(failure);
}

} // namespace

asio::awaitable<void> TemplateAtTopStep::run(ImportRunContext& context) {
    const auto& job = context.job;
    if (!job.importsTemplateTracks) {
        Log::ptsl().info("[Template] Template tracks off for this import");
        co_return;
    }
    // What counts is what the settings and routings ask for: if they need no template track, the
    // template is not imported even though the option is on.
    const auto required =
        TemplateRouting::requiredTemplateTracks(job.importSettings.categorySettings, job.trackRoutings);
    // A missing path and an empty one are treated alike from here on.
    const auto path = job.templatePath.value_or("");
    if (path.empty()) {
        if (!required.empty())
            Log::ptsl().info(
                "[Template] Template tracks requested but no template chosen: the matching will skip them");
        co_return;
    }
    if (required.empty()) co_return;
    if (isSessionTemplatePath(path)) {
        Log::ptsl().info("[Template] A .ptxt cannot be imported from the panel: template tracks skipped");
        co_return;
    }
    // Every exception is caught here: a stop is passed on, and the rest becomes a warning so that
    // the job continues without the template's tracks.
    std::exception_ptr failed;
    try {
        auto importing = importIfMissing(required, path, context);
        co_await std::move(importing);
    } catch (...) {
        failed = std::current_exception();
    }
    // A stop is no failure of the template's.
    if (failed && isAbortFailure(failed)) std::rethrow_exception(failed);
    if (failed) {
        const auto message = ImportPipeline::message(failed);
        Log::ptsl().error("[Template] Template import failed: " + message);
        context.warn("The template tracks could not be imported: " + message);
    }
}

asio::awaitable<void> TemplateAtTopStep::importIfMissing(std::set<std::string> required, std::string path,
                                                         ImportRunContext& context) {
    // This one listing serves the search for missing names, the verdict and, when nothing
    // collides, the position of the import.
    auto listing = context.session.trackList();
    const auto tracks = co_await std::move(listing);
    const auto present = sessionNamesAtTop(tracks);
    std::vector<std::string> missing;
    for (const auto& name : required)
        if (!atTopHolds(present, name)) missing.push_back(name);
    if (missing.empty()) {
        Log::ptsl().info("[Template] The template tracks needed are already in the session");
        co_return;
    }
    Log::ptsl().info("[Template] Importing the template first (missing: " + NameList::quoted(missing) + ")");
    auto materializing = materializer_.materialize(path, context.session);
    const auto materialized = co_await std::move(materializing);

    const auto& rows = context.job.templateTrackNames;
    // An empty list says nothing about the template's content, so the test is skipped and the
    // import goes ahead.
    if (!rows.empty()) {
        std::unordered_set<std::string> rowKeys;
        for (const auto& row : rows)
            rowKeys.insert(TemplateReconciliation::canonical(row));
        // Both sides are brought to canonical form before comparing, and one needed track found in
        // the template is enough to go on.
        const bool anyInTemplate = std::any_of(missing.begin(), missing.end(), [&](const std::string& name) {
            return rowKeys.contains(TemplateReconciliation::canonical(name));
        });
        if (!anyInTemplate) {
            Log::ptsl().error("[Template] The template has none of " + NameList::quoted(missing) +
                              ": not imported");
            co_return;
        }
    }
    // The verdict weighs the template's whole list and not just the needed names, so a track
    // nobody asked for can still lead to the set-aside route.
    const auto verdict = TemplateReconciliation::verdict(rows, tracks);
    if (std::holds_alternative<TemplateReconciliation::AllPresent>(verdict)) {
        Log::ptsl().info("[Template] Every template track is in the session already: not imported");
    } else if (const auto* collisions = std::get_if<TemplateReconciliation::Collisions>(&verdict)) {
        auto importing = importReconciled(materialized.sessionPath, *collisions, context);
        co_await std::move(importing);
    } else {
        auto importing = importAtTop(materialized.sessionPath, tracks, context);
        co_await std::move(importing);
    }
}

asio::awaitable<void> TemplateAtTopStep::importReconciled(std::string path,
                                                          TemplateReconciliation::Collisions collisions,
                                                          ImportRunContext& context) {
    Log::ptsl().info("[Template] " + std::to_string(collisions.present.size()) +
                     " template track(s) already in the session, " +
                     std::to_string(collisions.missing.size()) + " missing: setting the present ones aside");
    // Holds the renames that succeeded, which is exactly what has to be undone if a later one is
    // refused.
    std::vector<SetAside> pairs;
    std::string refusal;
    for (const auto& name : collisions.present) {
        try {
            auto renaming = context.session.renameTrack(name, name + setAsideSuffix);
            co_await std::move(renaming);
            pairs.push_back({name, name + setAsideSuffix});
        } catch (...) {
            refusal = ImportPipeline::message(std::current_exception());
        }
        if (!refusal.empty()) {
            Log::ptsl().error("[Template] Could not set " + Log::quoted(name) + " aside (" + refusal +
                              "): importing the template as V1 did");
            break;
        }
    }
    if (!refusal.empty()) {
        // Names are given back before the import, while no track of the template bears them yet.
        auto restoring = restore(pairs, context);
        co_await std::move(restoring);
        auto importing = importAtTopOfSession(path, context);
        co_await std::move(importing);
        co_return;
    }

    // The set-aside tracks get their names back however the import ends; when it ends after the
    // template landed, its copies go first, as they bear those names.
    Reconciling state;
    state.pairs = std::move(pairs);
    std::exception_ptr failed;
    // state is passed by reference, so landed, restored and the remaining pairs are still known
    // here after an exception.
    try {
        auto importing = importBesideSetAside(path, state, context);
        co_await std::move(importing);
    } catch (...) {
        failed = std::current_exception();
    }
    // Applies when the template's tracks are in the session but the clean-up did not finish. As
    // landed is set before the copies are deleted, a failed deletion is tried a second time here.
    if (failed && state.landed && !state.restored) {
        Log::ptsl().error("[Template] The import ended early (" + ImportPipeline::message(failed) +
                          "): deleting the template's copies before renaming back");
        try {
            auto deleting = deleteCopies(state, context);
            co_await std::move(deleting);
        } catch (const std::exception& e) {
            // The failure is logged and goes no further, so the renaming back below still takes
            // place.
            Log::ptsl().error(std::string("[Template] The template's copies stay: ") + e.what());
        }
    }
    // Reached after success too. restored is true when importBesideSetAside has already given the
    // names back itself.
    if (!state.restored) {
        auto restoring = restore(state.pairs, context);
        co_await std::move(restoring);
    }
    // Rethrown last, once the names have been dealt with; run then decides between passing on a
    // stop and warning.
    if (failed) std::rethrow_exception(failed);
}

asio::awaitable<void> TemplateAtTopStep::importBesideSetAside(std::string path, Reconciling& state,
                                                              ImportRunContext& context) {
    auto listing = context.session.trackList();
    const auto before = co_await std::move(listing);
    // Taken after the renaming, so it holds the temporary names and not the originals. That is
    // what lets deleteCopies recognise a landed track with an original name as new.
    state.beforeImport = sessionNamesAtTop(before);
    // Success of the rename calls is not relied on; the listing must show every temporary name.
    // Otherwise the template's copies could not be told from the session's own tracks.
    const bool kept = std::all_of(state.pairs.begin(), state.pairs.end(), [&](const SetAside& p) {
        return atTopHolds(state.beforeImport, p.temporary);
    });
    if (!kept) {
        Log::ptsl().error(
            "[Template] Pro Tools did not keep the temporary names: importing the template as V1 did");
        // Set before the wait, so the caller does not start a second round of renaming even if
        // something below throws.
        state.restored = true;
        auto restoring = restore(state.pairs, context);
        co_await std::move(restoring);
        auto importing = importAtTopOfSession(path, context);
        co_await std::move(importing);
        co_return;
    }
    auto importing = importAtTop(path, before, context);
    co_await std::move(importing);
    // Set once the import has returned. An earlier exception leaves it false, and the caller then
    // just renames back without deleting anything.
    state.landed = true;
    auto deleting = deleteCopies(state, context);
    co_await std::move(deleting);
}

// Runs after the import and before the names are given back, as originals and copies are told
// apart by the temporary names.
asio::awaitable<void> TemplateAtTopStep::deleteCopies(Reconciling& state, ImportRunContext& context) {
    auto relisting = context.session.trackList();
    const auto after = co_await std::move(relisting);
    // Whatever was not listed before the import counts as imported. With FX set aside and VO
    // untouched, a listing of FX, Amb, VO and the temporary FX gives FX and Amb; just FX bears an
    // original name, so Amb is no copy.
    std::vector<ProToolsTrackInfo> imported;
    for (const auto& t : after)
        if (!atTopHolds(state.beforeImport, t.name)) imported.push_back(t);
    std::vector<std::string> present;
    for (const auto& p : state.pairs)
        present.push_back(p.original);
    const auto copies = TemplateReconciliation::duplicates(imported, present);
    auto order = TemplateReconciliation::deletionOrder(copies, after);
    // A kept copy takes the place of a set-aside folder of its name that holds nothing: that folder goes,
    // so that no temporary name stays.
    std::vector<std::string> givingWay;
    for (const auto& p : state.pairs)
        if (atTopHolds(order.keep, p.original) && isEmptyFolder(p.temporary, after)) givingWay.push_back(p.temporary);
    // The copies keep the order given by deletionOrder, and the folders that give way follow them.
    std::vector<std::string> doomed = order.deleteNames;
    doomed.insert(doomed.end(), givingWay.begin(), givingWay.end());
    auto deleting = context.session.deleteTracks(doomed);
    const auto left = co_await std::move(deleting);
    std::vector<std::string> kept;
    // Collects the names worth a warning. A kept copy whose empty folder was really deleted has
    // simply replaced it and is left out; if the folder could not be deleted, the duplicate
    // remains and is reported.
    for (const auto& name : order.keep)
        if (!std::any_of(state.pairs.begin(), state.pairs.end(), [&](const SetAside& p) {
                return p.original == name && atTopHolds(givingWay, p.temporary) && !atTopHolds(left, p.temporary);
            }))
            kept.push_back(name);
    // A pair whose temporary track is gone has nothing to rename back, so restore must not see it.
    // This has to follow the loop above, which still needs these pairs.
    std::erase_if(state.pairs, [&](const SetAside& p) {
        return atTopHolds(givingWay, p.temporary) && !atTopHolds(left, p.temporary);
    });
    if (!givingWay.empty())
        Log::ptsl().info("[Template] The session's empty folder(s) " + NameList::quoted(givingWay) +
                         " gave way to the template's of the same name");
    if (!kept.empty())
        context.warn("Duplicated template track(s) were kept because they hold tracks the session lacked: " +
                     NameList::joined(kept));
    // A folder that refused to give way is no template copy; its pair stays in state, so restore
    // handles it.
    std::vector<std::string> stuck;
    for (const auto& name : left)
        if (!atTopHolds(givingWay, name)) stuck.push_back(name);
    if (!stuck.empty())
        context.warn("Duplicated template track(s) could not be deleted: remove " + NameList::joined(stuck) +
                     " by hand");
    // The subtraction is unsigned, and min keeps it from wrapping below zero: five names to delete
    // with one stuck gives 4.
    Log::ptsl().info(
        "[Template] " + std::to_string(imported.size()) + " track(s) imported, " +
        std::to_string(order.deleteNames.size() - std::min(stuck.size(), order.deleteNames.size())) +
        " copies of the session's own deleted");
}

// Lists the session again because the renaming before this call has made any earlier listing out
// of date.
asio::awaitable<void> TemplateAtTopStep::importAtTopOfSession(std::string path, ImportRunContext& context) {
    auto listing = context.session.trackList();
    auto tracks = co_await std::move(listing);
    auto importing = importAtTop(path, std::move(tracks), context);
    co_await std::move(importing);
}

asio::awaitable<void> TemplateAtTopStep::importAtTop(std::string path, std::vector<ProToolsTrackInfo> above,
                                                     ImportRunContext& context) {
    auto& session = context.session;
    // An empty session has no first track to stand above, so neither placeholder nor selection is
    // needed.
    if (above.empty()) {
        auto importing = importTemplate(context, path);
        co_await std::move(importing);
        Log::ptsl().info("[Template] Template imported into the empty session");
        co_return;
    }
    const auto preexisting = sessionNamesAtTop(above);
    // Created above the first listed track and selected before the import, which is how the
    // template's tracks come to the top.
    auto creating = session.createTrack(placeholderName, 1, above.front().name);
    co_await std::move(creating);
    auto reading = namesReadOrNone(session);
    const auto names = co_await std::move(reading);
    // The session may give the new track a longer name than the one asked for, so the first new
    // name beginning with it is taken. Names from before are excluded, so a placeholder left by
    // another run is not chosen. If the names could not be read, the requested name is used.
    std::string placeholder = placeholderName;
    for (const auto& name : names)
        if (name.starts_with(placeholderName) && !atTopHolds(preexisting, name)) {
            placeholder = name;
            break;
        }

    // Kept so that the placeholder is removed whether or not the import worked; the removal has to
    // be awaited, which a handler does not allow.
    std::exception_ptr failed;
    try {
        auto selecting = session.selectTracks({placeholder});
        co_await std::move(selecting);
        auto importing = importTemplate(context, path);
        co_await std::move(importing);
    } catch (...) {
        failed = std::current_exception();
    }
    // After a successful import the session is given time to settle before the placeholder is
    // deleted; after a failure there is nothing to wait for.
    if (!failed) {
        auto settling = session.settle(500);
        co_await std::move(settling);
    }
    auto removing = remove(placeholder, context);
    co_await std::move(removing);
    if (failed) std::rethrow_exception(failed);
    Log::ptsl().info("[Template] Template tracks imported at the top");
}

// A placeholder the session refuses to delete leads to a warning, and the import still counts as
// done.
asio::awaitable<void> TemplateAtTopStep::remove(std::string track, ImportRunContext& context) {
    auto deleting = context.session.deleteTracks({track});
    const auto left = co_await std::move(deleting);
    if (!left.empty())
        context.warn("A placeholder track is left in the session: delete \u201C" + track + "\u201D by hand");
}

// Each pair is tried even if another fails, so one refusal does not leave the rest under temporary
// names.
asio::awaitable<void> TemplateAtTopStep::restore(std::vector<SetAside> pairs, ImportRunContext& context) {
    if (pairs.empty()) co_return;
    for (const auto& p : pairs) {
        std::string refusal;
        try {
            auto renaming = context.session.renameTrack(p.temporary, p.original);
            co_await std::move(renaming);
        } catch (...) {
            refusal = ImportPipeline::message(std::current_exception());
        }
        if (!refusal.empty())
            Log::ptsl().error("[Template] Could not rename " + Log::quoted(p.temporary) + " back to " +
                              Log::quoted(p.original) + ": " + refusal);
    }
    // The session's listing decides here, not the outcome of the calls: a temporary name still
    // present is noted in the context with its original. If the listing fails, nothing is noted.
    auto reading = namesReadOrNone(context.session);
    const auto names = co_await std::move(reading);
    for (const auto& p : pairs)
        if (atTopHolds(names, p.temporary)) context.temporaryNames.push_back({p.temporary, p.original});
}

} // namespace kadro
