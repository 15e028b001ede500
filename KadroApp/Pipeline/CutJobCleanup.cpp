#include "KadroApp/Pipeline/CutJobCleanup.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/Pipeline/SessionClipCounts.h"
#include "KadroApp/Pipeline/TrackRemovalOrder.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {

namespace {

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

asio::awaitable<void> requireSession(ProToolsSessionControlling& session, const JobJournal& journal) {
    auto asking = session.currentSession();
    const auto open = co_await std::move(asking);
    if (!open || !open->isSameSession(journal.session))
        throw ImportStepError("Open \u201C" + journal.session.name +
                              "\u201D in Pro Tools to see what the cut-off job left in it");
    if (!journal.tracksAtStart)
        throw ImportStepError(
            "The cut-off job did not get to read the session's tracks: nothing it made can be "
            "told apart from yours");
}

// The tracks of `seen` a removal deletes, in order: an organising job's only when empty, as they may hold
// the user's clips; never a folder holding a track that stays.
asio::awaitable<std::vector<std::string>> removable(ProToolsSessionControlling& session, const PanelCutJobReply& seen,
                                                    bool organising) {
    std::vector<std::string> doomed;
    for (const auto& track : seen.left)
        if (!organising || track.clips == 0) doomed.push_back(track.name);
    if (doomed.empty()) co_return doomed;
    auto listing = session.trackList();
    const auto tracks = co_await std::move(listing);
    co_return TrackRemovalOrder::of(doomed, tracks);
}

} // namespace

asio::awaitable<PanelCutJobReply> CutJobCleanup::look(ProToolsSessionControlling& session,
                                                      const JobJournal& journal) {
    auto checking = requireSession(session, journal);
    co_await std::move(checking);
    auto counting = SessionClipCounts::read(session);
    const auto counts = co_await std::move(counting);
    if (!counts) throw ImportStepError("Could not read the tracks of \u201C" + journal.session.name + "\u201D");
    auto naming = session.trackNames(false);
    const auto names = co_await std::move(naming);
    PanelCutJobReply out;
    for (const auto& name : names) {
        if (journal.isUserTrack(name)) continue;
        const auto found = counts->find(name);
        // A track without a timeline (a folder) counts only when the journal says the job made it.
        if (found == counts->end() && !holds(journal.made, name)) continue;
        out.left.push_back({name, found == counts->end() ? 0 : static_cast<std::int64_t>(found->second)});
    }
    out.renamed = journal.renamesShown(names);
    co_return out;
}

asio::awaitable<PanelCutJobReply> CutJobCleanup::remove(ProToolsSessionControlling& session,
                                                        const JobJournal& journal) {
    auto lookingFirst = look(session, journal);
    const auto before = co_await std::move(lookingFirst);
    const bool organising = journal.kind == ImportJob::Kind::zedizove;
    auto ordering = removable(session, before, organising);
    const auto doomed = co_await std::move(ordering);
    std::vector<std::string> removed;
    if (!doomed.empty()) {
        Log::ptsl().info("[Import] Removing what a cut-off job left: " + NameList::quoted(doomed));
        auto deleting = session.deleteTracks(doomed);
        const auto remaining = co_await std::move(deleting);
        for (const auto& name : doomed)
            if (!holds(remaining, name)) removed.push_back(name);
    }
    std::vector<std::string> restored;
    if (!organising) {
        auto renaming = giveNamesBack(session, before.renamed);
        restored = co_await std::move(renaming);
    }
    auto lookingAfter = look(session, journal);
    auto out = co_await std::move(lookingAfter);
    out.removed = std::move(removed);
    out.restored = std::move(restored);
    // Settled once nothing the removal may touch is left.
    auto reordering = removable(session, out, organising);
    out.settled = (co_await std::move(reordering)).empty() && (organising || out.renamed.empty());
    co_return out;
}

asio::awaitable<std::vector<std::string>>
CutJobCleanup::giveNamesBack(ProToolsSessionControlling& session, std::vector<JobJournal::Rename> renames) {
    std::vector<std::string> restored;
    for (const auto& rename : renames) {
        std::exception_ptr failure;
        try {
            auto renaming = session.renameTrack(rename.to, rename.from);
            co_await std::move(renaming);
            restored.push_back(rename.from);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && isAbortFailure(failure)) std::rethrow_exception(failure);
        if (failure)
            Log::ptsl().error("[Import] Could not give " + Log::quoted(rename.to) + " its name " +
                              Log::quoted(rename.from) + " back: " + describeFailure(failure));
    }
    co_return restored;
}

} // namespace kadro
