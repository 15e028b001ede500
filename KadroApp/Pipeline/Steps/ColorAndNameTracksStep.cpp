/*
 * Plans colour entries from the project once, then colours and renames, as the constructor's flags
 * ask. Colouring comes first because the entries carry the names the tracks bear before the
 * renaming; afterwards those names would no longer be found. For colouring, the template tracks
 * are planned separately and tracks gone from the session are left out, and the palette Pro Tools
 * reports decides between script commands and the palette window. Renames are tried one by one,
 * successes are written to the context's live names, and refusals are gathered into one error at
 * the end.
 */
#include "KadroApp/Pipeline/Steps/ColorAndNameTracksStep.h"

#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/Pipeline/SessionTrackNames.h"
#include "KadroApp/ProTools/RetryingTrackRename.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Models/Settings/StyledTrackNames.h"

#include <algorithm>
#include <optional>
#include <set>

namespace kadro {

namespace {

using ColorEntries = std::vector<TrackColorPlan::Entry>;

std::string cellText(ProToolsPaletteCell cell) {
    return std::to_string(cell.row) + "_" + std::to_string(cell.column);
}

std::vector<std::string> uncolouredNames(const ColorEntries& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries)
        if (!entry.cell) out.push_back(entry.name);
    return out;
}

// Runs `work`, dropping any failure but a cancellation.
asio::awaitable<void> colourStepTolerating(asio::awaitable<void> work) {
    // Used for a step that painting can do without, so that its failure does not cost the group
    // its colour.
    std::exception_ptr failure;
    try {
        co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    // A cancellation must get through, or a cancelled run would go on painting.
    if (failure && isAbortFailure(failure)) std::rethrow_exception(failure);
}

// Selects the clips of the group's first track (tolerated), then the group, and paints it with `cell`.
asio::awaitable<void> paintGroup(ProToolsSessionControlling& session, std::vector<std::string> names,
                                 ProToolsPaletteCell cell) {
    // `names` must hold at least one name. The front name is read before the list is moved away
    // below, and the tracks are selected last so that they are the latest selection when the
    // colour is applied.
    auto clips = colourStepTolerating(session.selectAllClips(names.front()));
    co_await std::move(clips);
    auto selecting = session.selectTracks(std::move(names));
    co_await std::move(selecting);
    auto painting = session.colorSelection(cell.row, cell.column);
    co_await std::move(painting);
}

// The default cell: plain tracks to "Default", folders to the palette colour an audio track shows then.
asio::awaitable<void> colourDefaultGroup(ProToolsSessionControlling& session,
                                         const TrackColorPlan::CellGroup& group,
                                         const std::set<std::string>& folders,
                                         const std::vector<std::string>& palette) {
    // The two kinds need different colour indexes and so separate commands. Of the names "A", "B"
    // and "F" with "F" a folder, "A" and "B" go out with the Default index and "F" with a palette
    // index.
    std::vector<std::string> plain, folderNames;
    for (const auto& name : group.names)
        (folders.contains(name) ? folderNames : plain).push_back(name);
    if (!plain.empty()) {
        auto setting = session.setTrackColor(plain, ColorAndNameTracksStep::defaultColorIndex);
        co_await std::move(setting);
        Log::ptsl().info("[Colors] " + std::to_string(plain.size()) + " track(s) → Default");
    }
    // The index counts from 0 and is empty when the cell lies outside the palette; folders then
    // keep the colour they have, while the plain tracks are already done.
    const auto index = TrackColorPlan::paletteIndex(group.cell, static_cast<std::int64_t>(palette.size()));
    if (folderNames.empty() || !index) co_return;
    auto setting = session.setTrackColor(folderNames, *index + 1);
    co_await std::move(setting);
    Log::ptsl().info("[Colors] " + std::to_string(folderNames.size()) + " folder(s) → cell " +
                     cellText(group.cell) + ", the colour Default gives an audio track");
}

asio::awaitable<void> colourPaletteGroup(ProToolsSessionControlling& session,
                                         const TrackColorPlan::CellGroup& group,
                                         const std::vector<std::string>& palette) {
    const auto count = static_cast<std::int64_t>(palette.size());
    const auto index = TrackColorPlan::paletteIndex(group.cell, count);
    // A cell outside the palette costs just this group its colour; the caller goes on with the
    // next one.
    if (!index) {
        Log::ptsl().error("[Colors] Cell " + cellText(group.cell) + " is outside the " +
                          std::to_string(count) + "-colour palette: " + std::to_string(group.names.size()) +
                          " track(s) left uncoloured");
        co_return;
    }
    // Set-colour indexes count from 1 and palette positions from 0: position 4 is sent as 5, while
    // the log line gives 4 and the palette's entry at 4.
    auto setting = session.setTrackColor(group.names, *index + 1);
    co_await std::move(setting);
    Log::ptsl().info("[Colors] " + std::to_string(group.names.size()) + " track(s) → cell " +
                     cellText(group.cell) + " = index " + std::to_string(*index) + " (" +
                     palette[static_cast<std::size_t>(*index)] + ")");
}

// Leaves out entries of tracks an earlier step removed (an empty stereo pair, say): one unknown name
// would fail a whole set-colour command.
asio::awaitable<ColorEntries> presentEntries(ProToolsSessionControlling& session, ColorEntries entries) {
    if (entries.empty()) co_return entries;
    auto reading = SessionTrackNames::readOrNone(session, "to colour what the job made");
    const auto names = co_await std::move(reading);
    // Without the session's names nothing can be told to be gone, so the entries pass through
    // unfiltered.
    if (!names) co_return entries;
    std::vector<std::string> gone;
    // The predicate also collects the dropped names for the log; erase_if asks it once per entry,
    // so none is listed twice.
    std::erase_if(entries, [&](const TrackColorPlan::Entry& e) {
        if (names->contains(e.name)) return false;
        gone.push_back(e.name);
        return true;
    });
    if (!gone.empty())
        Log::ptsl().info("[Colors] " + std::to_string(gone.size()) +
                         " track(s) no longer in the session left out: " + NameList::joined(gone));
    co_return entries;
}

// Drops the names whose track an earlier step removed, logging those the style would have renamed;
// they are not refusals.
void leaveOutGone(std::vector<std::string>& names, ImportSettings::NamingStyle style,
                  const std::set<std::string>& sessionNames) {
    std::vector<std::string> gone;
    std::erase_if(names, [&](const std::string& name) {
        if (sessionNames.contains(name)) return false;
        if (ImportSettings::apply(style, name) != name) gone.push_back(name);
        return true;
    });
    if (!gone.empty())
        Log::ptsl().info("[Names] " + std::to_string(gone.size()) +
                         " track(s) no longer in the session not renamed: " + NameList::joined(gone));
}

// The entries without the template's own tracks: they keep their colours as they keep their names,
// the template's colour where the settings give one, else the one they bear.
ColorEntries withoutTemplateTracks(ColorEntries entries, const ImportJob& job) {
    // A name counts as the template's if either the category settings or the job lists it.
    std::set<std::string> templates = job.importSettings.categorySettings.allTemplateTrackNames();
    templates.insert(job.templateTrackNames.begin(), job.templateTrackNames.end());
    std::erase_if(entries, [&](const TrackColorPlan::Entry& e) { return templates.contains(e.name); });
    return entries;
}

} // namespace

asio::awaitable<void> ColorAndNameTracksStep::run(ImportRunContext& context) {
    const auto& settings = context.job.importSettings;
    const auto project = context.job.scopedEdited();
    const auto projectEntries =
        TrackColorPlan::entries(project, settings.categorySettings, settings.colorStyle,
                                [&](const Track& t) { return context.proToolsName(t); });
    if (colours_) {
        // The filter works on a copy, because the renaming below takes the full project entries
        // and leaves out names by its own rule, the set of names the style keeps.
        auto planning = templateEntries(context, withoutTemplateTracks(projectEntries, context.job));
        auto planned = co_await std::move(planning);
        auto checking = presentEntries(context.session, std::move(planned));
        const auto entries = co_await std::move(checking);
        // Stays empty when there is nothing to colour. That leads to the window route, which ends
        // early when it has no groups, so Pro Tools is not asked for a palette in vain.
        std::vector<std::string> palette;
        if (!entries.empty()) {
            auto reading = context.session.trackColorPalette();
            palette = co_await std::move(reading);
        }
        // Both routes take `entries` and `palette` by reference; these locals have to live until
        // the await below is done.
        auto colouring =
            palette.empty() ? colourByWindow(context, entries) : colourByScript(context, entries, palette);
        co_await std::move(colouring);
    }
    if (names_) {
        auto renaming = rename(context, projectEntries);
        co_await std::move(renaming);
    }
}

asio::awaitable<ColorAndNameTracksStep::Entries>
ColorAndNameTracksStep::templateEntries(ImportRunContext& context, Entries projectEntries) {
    const auto& settings = context.job.importSettings;
    // Without template tracks in the settings the session's track list need not be read.
    if (settings.categorySettings.allTemplateTrackNames().empty()) co_return projectEntries;
    std::vector<ProToolsTrackInfo> live;
    std::exception_ptr failure;
    try {
        auto reading = context.session.trackList();
        live = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (isAbortFailure(failure)) std::rethrow_exception(failure);
        // The template's colours are an addition: if the track list cannot be read, the project's
        // tracks are still coloured.
        co_return projectEntries;
    }
    // The names the project's entries already hold are handed to the template planning as taken,
    // and what it returns is appended after them.
    std::set<std::string> taken;
    for (const auto& entry : projectEntries)
        taken.insert(entry.name);
    for (auto& entry :
         TrackColorPlan::templateEntries(settings.categorySettings, settings.colorStyle, live, taken))
        projectEntries.push_back(std::move(entry));
    co_return projectEntries;
}

asio::awaitable<void> ColorAndNameTracksStep::colourByScript(ImportRunContext& context,
                                                             const Entries& entries,
                                                             const std::vector<std::string>& palette) {
    auto& session = context.session;
    // Entries without a cell stand for the colour None. They have no palette position, so they go
    // out together under their own index before the groups.
    if (const auto none = uncolouredNames(entries); !none.empty()) {
        auto setting = session.setTrackColor(none, noColorIndex);
        co_await std::move(setting);
        Log::ptsl().info("[Colors] " + std::to_string(none.size()) + " track(s) → None");
    }
    // A colour group carries names and a cell but not the kind of track, so the folders are looked
    // up here for the default group.
    std::set<std::string> folders;
    for (const auto& entry : entries)
        if (entry.isFolder) folders.insert(entry.name);
    // The default cell is told apart because plain tracks in it take the special Default index,
    // not a palette position.
    for (const auto& group : TrackColorPlan::groupedByCell(entries)) {
        auto colouring = group.cell == TrackColorPlan::defaultCell
                             ? colourDefaultGroup(session, group, folders, palette)
                             : colourPaletteGroup(session, group, palette);
        co_await std::move(colouring);
    }
}

asio::awaitable<void> ColorAndNameTracksStep::colourByWindow(ImportRunContext& context,
                                                             const Entries& entries) {
    auto& session = context.session;
    if (const auto none = uncolouredNames(entries); !none.empty())
        Log::automation().info(
            "[Colors] " + std::to_string(none.size()) +
            " track(s) on None left as they are: the Color Palette window has no None cell "
            "(Pro Tools before 2025.10)");
    const auto groups = TrackColorPlan::groupedByCell(entries);
    if (groups.empty()) co_return;

    // The first paint opens the palette, which needs a moment before it takes a group.
    const auto& first = groups.front();
    // Just the first track of the first group is painted here. The loop below paints the whole
    // group again, so nothing depends on whether this colour took.
    std::exception_ptr openFailure;
    try {
        auto opening = paintGroup(session, {first.names.front()}, first.cell);
        co_await std::move(opening);
        auto settling = session.settle(paletteSettleMilliseconds);
        co_await std::move(settling);
    } catch (...) {
        openFailure = std::current_exception();
    }
    // Short of a cancellation, a failed opening is logged and the groups are tried all the same.
    if (openFailure) {
        if (isAbortFailure(openFailure)) std::rethrow_exception(openFailure);
        Log::automation().error("[Colors] Could not open the palette from " +
                                Log::quoted(first.names.front()) + ": " + describeFailure(openFailure));
    }
    auto closing = session.closeColorPalette();
    co_await std::move(closing);

    // Paint failures are not caught here: the first one ends the step and leaves the later groups
    // as they are.
    for (const auto& group : groups) {
        auto painting = paintGroup(session, group.names, group.cell);
        co_await std::move(painting);
    }
    auto closingAgain = session.closeColorPalette();
    co_await std::move(closingAgain);
}

asio::awaitable<void> ColorAndNameTracksStep::rename(ImportRunContext& context,
                                                     const Entries& projectEntries) {
    const auto style = context.job.importSettings.namingStyle;
    const auto kept = context.namesTheStyleKeeps();
    std::vector<std::string> names;
    for (const auto& entry : projectEntries)
        names.push_back(entry.name);
    // Spares reading the session when no name would change, either because the style leaves it as
    // it is or because it is to be kept.
    if (std::none_of(names.begin(), names.end(), [&](const std::string& name) {
            return !kept.contains(name) && ImportSettings::apply(style, name) != name;
        }))
        co_return;

    std::vector<std::string> sessionNames;
    std::exception_ptr readFailure;
    try {
        auto reading = context.session.trackNames(false);
        sessionNames = co_await std::move(reading);
    } catch (...) {
        readFailure = std::current_exception();
    }
    if (readFailure) {
        if (isAbortFailure(readFailure)) std::rethrow_exception(readFailure);
        // When the session cannot be read, the project's own names stand in for it, so clashes can
        // be found among those alone.
        sessionNames = names;
    }
    std::set<std::string> taken(sessionNames.begin(), sessionNames.end());
    if (!readFailure) leaveOutGone(names, style, taken);
    const auto renames = StyledTrackNames::renames(names, taken, style, kept);
    if (renames.empty()) co_return;

    const auto project = context.job.scopedEdited();
    std::vector<IssueItem> refused;
    for (const auto& planned : renames) {
        const auto& current = planned.from;
        const auto& target = planned.to;
        // The name the track ended up with, which can differ from the planned target; the log and
        // the live names use this one.
        std::string final;
        std::exception_ptr failure;
        try {
            auto renaming = renameTrack(context.session, current, target, taken);
            final = co_await std::move(renaming);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (isAbortFailure(failure)) std::rethrow_exception(failure);
            Log::ptsl().error("[Names] " + Log::quoted(current) + " → " + Log::quoted(target) +
                              " refused: " + describeFailure(failure));
            // The refusal is noted under the old name, which the live names keep too, and the next
            // rename goes ahead.
            refused.push_back(IssueItem{current, std::nullopt, std::nullopt});
            continue;
        }
        // Compared with the styled name, not with the target, so a name changed at planning
        // because of a clash is logged as well.
        if (final != planned.styled)
            Log::ptsl().info("[Names] " + Log::quoted(current) + " → " + Log::quoted(final) +
                             ": the styled name is taken");
        // More than one project track can stand behind the same Pro Tools name, and all of them
        // get the new one. Their ids are gathered in full before the live names change, so the
        // search by the old name is over by then.
        std::vector<EntityID<Track>> renamed;
        for (const auto& track : project.tracks)
            if (context.proToolsName(track) == current) renamed.push_back(track.id);
        for (const auto& id : renamed)
            context.liveNames[id] = final;
    }
    if (refused.empty()) co_return;
    auto message = std::to_string(refused.size()) + " track(s) could not be renamed";
    // Thrown after the last rename has been tried; the successful ones are already in the live
    // names and stay there.
    throw ImportStepError(std::move(message), true, std::move(refused));
}

} // namespace kadro
