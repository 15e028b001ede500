/*
 * Sorts out the session after a job that was stopped or failed, and words what remains for the
 * user. tidy() takes the tracks that are not the user's, deletes those without clips, gives
 * renamed tracks their names back and, after a stop, styles the kept ones. Its order matters:
 * deletions free names before they are given back, and styling reads the names that result. The
 * lists it fills then feed keptText(), items() and warn(). Abort failures are passed on, while a
 * refused deletion or styling rename is only logged.
 */
#include "KadroApp/Pipeline/JobLeftovers.h"

#include "KadroApp/Pipeline/CutJobCleanup.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/Pipeline/SessionClipCounts.h"
#include "KadroApp/Pipeline/SessionTrackNames.h"
#include "KadroApp/Pipeline/TrackRemovalOrder.h"
#include "KadroApp/ProTools/RetryingTrackRename.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Models/Settings/StyledTrackNames.h"

#include <algorithm>
#include <optional>
#include <set>

namespace kadro {

namespace {

std::string clipsText(std::size_t clips) { return countText(clips, "clip", "clips"); }

// Gives the names still in the session, as deleteTracks() reports them. After a failure other than
// an abort it gives back the whole list, so that tracks of unknown fate are reported as left
// rather than as gone.
asio::awaitable<std::vector<std::string>> deleted(ImportRunContext& context, const std::vector<std::string>& names) {
    std::exception_ptr failure;
    try {
        auto deleting = context.session.deleteTracks(names);
        co_return co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (isAbortFailure(failure)) std::rethrow_exception(failure);
    Log::ptsl().error("[Import] Could not delete the empty tracks the job made: " + describeFailure(failure));
    co_return names;
}

bool leftoversListed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The naming style reaches the tracks a job left as it reaches a finished job's: each is renamed into
// the style, numbered apart where the styled name is taken; a refused rename keeps the name it bears.
asio::awaitable<void> styled(ImportRunContext& context, std::vector<JobLeftovers::Track>& kept) {
    const auto style = context.job.importSettings.namingStyle;
    const auto keeps = context.namesTheStyleKeeps();
    std::vector<std::string> names;
    // Names the style would not change are dropped here, so when there is nothing to rename the
    // session is not read at all.
    for (const auto& t : kept)
        if (!keeps.contains(t.name) && ImportSettings::apply(style, t.name) != t.name)
            names.push_back(t.name);
    if (names.empty()) co_return;
    auto reading = SessionTrackNames::readOrNone(context.session, "to style what the job left");
    auto taken = co_await std::move(reading);
    if (!taken) co_return;
    for (const auto& planned : StyledTrackNames::renames(names, *taken, style, keeps)) {
        std::string final;
        std::exception_ptr failure;
        try {
            auto renaming = renameTrack(context.session, planned.from, planned.to, *taken);
            final = co_await std::move(renaming);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (isAbortFailure(failure)) std::rethrow_exception(failure);
            Log::ptsl().error("[Names] " + Log::quoted(planned.from) + " → " + Log::quoted(planned.to) +
                              " refused: " + describeFailure(failure));
            continue;
        }
        // The name renameTrack() returned is stored, not the planned one, so that the warning
        // shows what the track bears now.
        for (auto& t : kept)
            if (t.name == planned.from) t.name = final;
    }
}

} // namespace

asio::awaitable<JobLeftovers> JobLeftovers::tidy(ImportRunContext& context, const JobJournal* journal,
                                                  Ending ending) {
    JobLeftovers out;
    // Without the names at the start, the job's tracks cannot be told from the user's, so the
    // result stays empty.
    if (!context.trackNamesAtStart) co_return out;
    const auto& atStart = *context.trackNamesAtStart;
    // A track of the start the job renamed is the user's under either name.
    const auto isUsers = [&](const std::string& name) {
        // For example, when the job renamed "Vox" to "Lead", the start list holds only "Vox"; the
        // journal is what keeps "Lead" from counting as the job's.
        return leftoversListed(atStart, name) || (journal && journal->isUserTrack(name));
    };
    // A stop keeps the template's tracks the job brought in, empty as the template made them.
    const auto& templates = context.job.templateTrackNames;
    const auto stays = [&](const std::string& name) {
        return ending == Ending::stopped && leftoversListed(templates, name);
    };
    if (const auto& target = context.job.targetSession) {
        // The tracks at the start belong to that session only (a split job opens others).
        auto asking = context.session.currentSession();
        const auto open = co_await std::move(asking);
        if (!open || !open->isSameSession(*target)) co_return out;
    }
    auto reading = SessionClipCounts::read(context.session);
    auto counts = co_await std::move(reading);
    // Without counts a full track would look like an empty one and be deleted, so tidying ends
    // here.
    if (!counts) co_return out;
    auto listing = context.session.trackList();
    const auto tracks = co_await std::move(listing);
    std::vector<std::string> empty; // with the job's tracks without a timeline: folders, auxiliary tracks
    std::vector<std::string> names;
    for (const auto& track : tracks) {
        names.push_back(track.name);
        if (isUsers(track.name)) continue;
        const auto found = counts->find(track.name);
        // A track absent from the counts is treated like one with 0 clips.
        if (found != counts->end() && found->second > 0)
            out.kept.push_back({track.name, found->second});
        else if (!stays(track.name))
            empty.push_back(track.name);
    }
    // Only the names chosen here are deleted or reported: a track in `empty` that is left out of
    // `doomed` appears in neither list of the result.
    const auto doomed = TrackRemovalOrder::of(empty, tracks);
    if (!doomed.empty()) {
        Log::ptsl().info("[Import] Deleting " + std::to_string(doomed.size()) +
                         " empty track(s) the job made: " + NameList::quoted(doomed));
        auto deleting = deleted(context, doomed);
        out.empty = co_await std::move(deleting);
    }
    // Brings the earlier list in line with the deletions without another read. With "A" and "B"
    // doomed and "B" still there, only "A" is dropped.
    std::erase_if(names, [&](const std::string& name) {
        return leftoversListed(doomed, name) && !leftoversListed(out.empty, name);
    });
    // The names go back once the job's tracks that may bear them are gone; an organising job's renames stay.
    if (journal && context.job.kind != ImportJob::Kind::zedizove) {
        auto renaming = CutJobCleanup::giveNamesBack(context.session, journal->renamesShown(names));
        co_await std::move(renaming);
    }
    // A stop keeps what is done, in the names the finished job would give it.
    if (ending == Ending::stopped) {
        auto styling = styled(context, out.kept);
        co_await std::move(styling);
    }
    co_return out;
}

std::string JobLeftovers::keptText() const {
    std::string out;
    std::size_t clips = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // The sum runs over all kept tracks, named or not: seven tracks of 2 clips each give five
        // names and then " and 2 more (14 clips in all)".
        clips += kept[i].clips;
        if (i < keptTextNames)
            out += (out.empty() ? "" : ", ") + Log::quoted(kept[i].name) + " (" + clipsText(kept[i].clips) + ")";
    }
    if (kept.size() > keptTextNames)
        out += " and " + std::to_string(kept.size() - keptTextNames) + " more (" + clipsText(clips) + " in all)";
    return out;
}

std::vector<IssueItem> JobLeftovers::items() const {
    std::vector<IssueItem> out;
    for (const auto& t : kept)
        out.push_back(IssueItem{t.name, std::nullopt, std::nullopt});
    for (const auto& name : empty)
        out.push_back(IssueItem{name, std::nullopt, std::nullopt});
    return out;
}

void JobLeftovers::warn(ImportRunContext& context, const std::string& why, const std::string& undone) const {
    if (kept.empty() && empty.empty() && undone.empty()) return;
    std::string message = why + ": ";
    if (!kept.empty() || !empty.empty()) message += "the job left ";
    if (!kept.empty())
        message += std::to_string(kept.size()) + " track(s) with clips in the session: " + keptText();
    if (!empty.empty())
        message += std::string(kept.empty() ? "" : "; and ") + std::to_string(empty.size()) +
                   " empty track(s) it could not remove: " + NameList::joined(empty);
    // With nothing left in the session, `undone` directly follows the colon after `why`; otherwise
    // a full stop parts it from the list of tracks.
    if (!undone.empty()) message += (kept.empty() && empty.empty() ? "" : ". ") + undone;
    context.warn(message, items());
}

} // namespace kadro
