#include "KadroApp/Pipeline/CutJobCleanup.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/Movements/ClipEvent.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/Pipeline/SessionClipCounts.h"
#include "KadroApp/Pipeline/TrackRemovalOrder.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <cctype>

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

using SessionText = norvi::protools::ProToolsSessionText;

// The clip rows (no fades) of `track`.
std::vector<SessionText::Row> clipRows(const SessionText& text, const std::string& track) {
    std::vector<SessionText::Row> rows;
    for (const auto& t : text.tracks)
        if (t.name == track)
            for (const auto& row : t.rows)
                if (!ClipEvent::isFadeName(row.clipName)) rows.push_back(row);
    return rows;
}

// Each spot the job made that lies on its track and, over the same stretch under the same name, on another.
std::vector<PanelCutJobReply::Doubled> doubledClips(const SessionText& text, const JobJournal& journal) {
    std::vector<PanelCutJobReply::Doubled> out;
    for (const auto& spot : journal.spots)
        for (const auto& row : clipRows(text, spot.track)) {
            if (row.startSample != spot.at) continue;
            for (const auto& other : text.tracks) {
                if (other.name == spot.track) continue;
                const auto rows = clipRows(text, other.name);
                const bool there = std::any_of(rows.begin(), rows.end(), [&](const SessionText::Row& r) {
                    return r.clipName == row.clipName && r.startSample == row.startSample && r.endSample == row.endSample;
                });
                PanelCutJobReply::Doubled doubled{std::string(row.clipName), spot.track, other.name, row.startSample,
                                                  row.endSample};
                if (there && std::find(out.begin(), out.end(), doubled) == out.end()) out.push_back(std::move(doubled));
            }
        }
    return out;
}

// A template copy's name: the seed's followed by ".dup" and digits.
bool isCopyName(const std::string& name) {
    const auto at = name.rfind(".dup");
    if (at == std::string::npos || at + 4 == name.size()) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(at + 4), name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The copies that hold the clips moved off one track that is empty now or gone: the copy keeps the clips
// under that track's name.
std::vector<JobJournal::Rename> heldCopies(const JobJournal& journal, const std::vector<std::string>& names,
                                           const std::map<std::string, std::size_t>& clips) {
    const auto clipsOn = [&](const std::string& name) {
        const auto found = clips.find(name);
        return found == clips.end() ? std::size_t{0} : found->second;
    };
    std::vector<JobJournal::Rename> out;
    // A transfer of several tracks pastes each onto its own, in the same order on both sides.
    for (const auto& transfer : journal.transfers) {
        if (transfer.from.size() != transfer.into.size()) continue;
        for (std::size_t i = 0; i < transfer.from.size(); ++i) {
            const auto& from = transfer.from[i];
            const auto& into = transfer.into[i];
            if (!isCopyName(into) || !holds(names, into) || clipsOn(into) == 0) continue;
            if (holds(names, from) && clipsOn(from) > 0) continue;
            const JobJournal::Rename copy{into, from};
            if (std::find(out.begin(), out.end(), copy) == out.end()) out.push_back(copy);
        }
    }
    return out;
}

// The session text, read only when the journal holds spots to check against it.
asio::awaitable<std::optional<SessionText>> textFor(ProToolsSessionControlling& session, const JobJournal& journal) {
    if (journal.spots.empty()) co_return std::nullopt;
    auto reading = session.sessionReport();
    co_return norvi::protools::SessionTextParser::parse(co_await std::move(reading));
}

// Cuts the doubled clip's stretch from the track the plan did not put it on.
asio::awaitable<void> cutFromOther(ProToolsSessionControlling& session, const PanelCutJobReply::Doubled& doubled) {
    Log::ptsl().info("[Import] Keeping " + Log::quoted(doubled.clip) + " on " + Log::quoted(doubled.planned) +
                     ", cutting it from " + Log::quoted(doubled.other));
    auto selecting = session.setTimelineSelection(doubled.start, doubled.end);
    co_await std::move(selecting);
    auto choosing = session.selectTracks(std::vector<std::string>{doubled.other});
    co_await std::move(choosing);
    auto cutting = session.cut();
    co_await std::move(cutting);
}

// Removes the emptied track a copy stands for, noted in `removed`, and gives the copy its name; a track the
// session keeps leaves the copy its own name.
asio::awaitable<void> nameCopy(ProToolsSessionControlling& session, const JobJournal::Rename& copy,
                               std::vector<std::string>& removed) {
    auto listing = session.trackNames(false);
    const auto names = co_await std::move(listing);
    if (holds(names, copy.to)) {
        auto deleting = session.deleteTracks(std::vector<std::string>{copy.to});
        const auto stayed = co_await std::move(deleting);
        if (!stayed.empty()) co_return;
        removed.push_back(copy.to);
    }
    Log::ptsl().info("[Import] " + Log::quoted(copy.from) + " takes the name of the track it stands for, " +
                     Log::quoted(copy.to));
    auto renaming = session.renameTrack(copy.from, copy.to);
    co_await std::move(renaming);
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
    out.copies = heldCopies(journal, names, *counts);
    auto reading = textFor(session, journal);
    if (const auto text = co_await std::move(reading)) out.doubled = doubledClips(*text, journal);
    co_return out;
}

asio::awaitable<PanelCutJobReply> CutJobCleanup::keep(ProToolsSessionControlling& session,
                                                      const JobJournal& journal) {
    // Nothing left half-way: the session is left as it is, open or not.
    const bool intoCopies = std::any_of(journal.transfers.begin(), journal.transfers.end(), [](const auto& t) {
        return std::any_of(t.into.begin(), t.into.end(), isCopyName);
    });
    if (journal.spots.empty() && !intoCopies) co_return PanelCutJobReply{.settled = true};
    auto lookingFirst = look(session, journal);
    const auto before = co_await std::move(lookingFirst);
    for (const auto& doubled : before.doubled) {
        auto cutting = cutFromOther(session, doubled);
        co_await std::move(cutting);
    }
    std::vector<std::string> removed;
    for (const auto& copy : before.copies) {
        auto naming = nameCopy(session, copy, removed);
        co_await std::move(naming);
    }
    auto lookingAfter = look(session, journal);
    auto out = co_await std::move(lookingAfter);
    out.removed = std::move(removed);
    out.settled = out.doubled.empty() && out.copies.empty();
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
