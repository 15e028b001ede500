/*
 * Wraps another session so that a job's gestures wait while the job is held and leave a trace in
 * its journal. Calls that act on the session first await hold() and then go to inner_, while
 * queries and settle() go straight through. Track creation, renames, pastes and spots are
 * journalled before the inner call, so that a job killed midway still leaves a record; deletions
 * and cuts are noted once they have succeeded. The selected tracks and range are remembered
 * between calls, because cut() and paste() take no arguments and their journal entries are built
 * from that state.
 */
#include "KadroApp/Pipeline/JournalingSession.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {

namespace {

bool journalHolds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The session's track names; none when they cannot be read (the journal keeps what it had).
asio::awaitable<std::optional<std::vector<std::string>>> namesOrNone(ProToolsSessionControlling& session) {
    // An abort is passed on, so that a stopped job ends rather than carrying on with a missing
    // answer.
    std::exception_ptr failure;
    try {
        co_return co_await session.trackNames(false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (isAbortFailure(failure)) std::rethrow_exception(failure);
    Log::ptsl().error("[Import] Could not read the tracks the template brought: " + describeFailure(failure));
    co_return std::nullopt;
}

} // namespace

// Without a hold object this returns at once. During a wait a stop throws from pass(), so the
// gesture behind it does not begin and nothing of it is journalled.
asio::awaitable<void> JournalingSession::hold() const {
    // Clips cut and not yet pasted are on the clipboard: their paste comes before any hold.
    if (!hold_ || cutPending_) co_return;
    auto passing = hold_->pass();
    co_await std::move(passing);
}

asio::awaitable<void> JournalingSession::createTrack(std::string named, std::int64_t channelCount,
                                                     std::optional<std::string> before) {
    auto holding = hold();
    co_await std::move(holding);
    // The inner awaitable is only built here; it starts when noteMaking() awaits it, which is
    // after the name has been noted in the journal.
    auto creating = noteMaking(named, inner_.createTrack(named, channelCount, std::move(before)));
    co_await std::move(creating);
}

asio::awaitable<void> JournalingSession::createTrackAfter(std::string named, std::int64_t channelCount,
                                                          std::string after) {
    auto holding = hold();
    co_await std::move(holding);
    auto creating = noteMaking(named, inner_.createTrackAfter(named, channelCount, std::move(after)));
    co_await std::move(creating);
}

// The name is noted before the track exists, so that a job killed in between leaves a name too
// many rather than an unknown track. If the call throws, the name is taken back.
asio::awaitable<void> JournalingSession::noteMaking(std::string named, asio::awaitable<void> making) {
    journal_.update([&](JobJournal& j) { j.noteMade(named); });
    try {
        co_await std::move(making);
    } catch (...) {
        journal_.update([&](JobJournal& j) { j.takeBackMade(named); });
        throw;
    }
}

asio::awaitable<std::vector<std::string>> JournalingSession::deleteTracks(std::vector<std::string> named) {
    auto holding = hold();
    co_await std::move(holding);
    auto remaining = co_await inner_.deleteTracks(named);
    // What stays in `named` is what really went. With "A", "B" and "C" asked for and "B"
    // remaining, "A" and "C" are noted as deleted. If the inner call throws, this is not reached
    // and the journal is unchanged.
    std::erase_if(named, [&](const std::string& n) {
        return std::find(remaining.begin(), remaining.end(), n) != remaining.end();
    });
    journal_.update([&](JobJournal& j) { j.noteDeleted(named); });
    co_return remaining;
}

asio::awaitable<void> JournalingSession::renameTrack(std::string current, std::string to) {
    auto holding = hold();
    co_await std::move(holding);
    // Both names are on record before the rename starts, so the new name can be traced to the old
    // one if the job is killed during the call; a failed call takes the entry back.
    journal_.update([&](JobJournal& j) { j.noteRename(current, to); });
    try {
        co_await inner_.renameTrack(current, to);
    } catch (...) {
        journal_.update([&](JobJournal& j) { j.takeBackRename(current, to); });
        throw;
    }
}

// Queries like this one do not await hold(), so the session can still be read while the user
// decides.
asio::awaitable<std::optional<ProToolsSessionIdentity>> JournalingSession::currentSession() {
    co_return co_await inner_.currentSession();
}

asio::awaitable<std::vector<ProToolsTrackInfo>> JournalingSession::trackList() {
    co_return co_await inner_.trackList();
}

asio::awaitable<bool> JournalingSession::isReady() {
    co_return co_await inner_.isReady();
}

asio::awaitable<std::vector<std::string>> JournalingSession::trackNames(bool audioOnly) {
    co_return co_await inner_.trackNames(audioOnly);
}

asio::awaitable<void> JournalingSession::settle(std::int64_t milliseconds) {
    co_await inner_.settle(milliseconds);
}

asio::awaitable<void> JournalingSession::linkEditSelection() {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.linkEditSelection();
}

asio::awaitable<void> JournalingSession::openSession(std::string atPath) {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.openSession(std::move(atPath));
}

asio::awaitable<void> JournalingSession::closeSession(bool saving) {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.closeSession(saving);
}

asio::awaitable<void> JournalingSession::createBlankSession(std::string named, std::string inFolder,
                                                            std::int64_t sampleRate) {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.createBlankSession(std::move(named), std::move(inFolder), sampleRate);
}

asio::awaitable<void> JournalingSession::createSessionFromTemplate(std::string named, std::string inFolder,
                                                                   std::string templateGroup,
                                                                   std::string templateName) {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.createSessionFromTemplate(std::move(named), std::move(inFolder), std::move(templateGroup),
                                              std::move(templateName));
}

asio::awaitable<void> JournalingSession::importTemplateSession(std::string atPath) {
    auto holding = hold();
    co_await std::move(holding);
    auto listing = inner_.trackNames(false);
    const auto before = co_await std::move(listing);
    // Only template names that are neither in the session nor already journalled are expected; a
    // track that was there before under such a name must not be recorded as the job's.
    std::vector<std::string> expected;
    for (const auto& name : templateNames_)
        if (!journalHolds(before, name) && !journalHolds(journal_.journal().made, name)) expected.push_back(name);
    journal_.update([&](JobJournal& j) {
        for (const auto& name : expected)
            j.noteMade(name);
    });
    // The error is kept until the tracks are read again, as co_await is not allowed inside a catch
    // block and a failed import may still have brought some tracks.
    std::exception_ptr failure;
    try {
        co_await inner_.importTemplateSession(std::move(atPath));
    } catch (...) {
        failure = std::current_exception();
    }
    auto reading = namesOrNone(inner_);
    // Sets the forecast right by what arrived. With "Dia" there before and "Dia", "FX" and "Mus"
    // in the template, "FX" and "Mus" are expected; if the session then shows "Dia", "FX" and
    // "FX.1", "Mus" is taken back and "FX.1" is noted. When the names cannot be read, the expected
    // ones stay.
    if (const auto after = co_await std::move(reading))
        journal_.update([&](JobJournal& j) {
            for (const auto& name : expected)
                if (!journalHolds(*after, name)) j.takeBackMade(name);
            for (const auto& name : *after)
                if (!journalHolds(before, name) && !journalHolds(expected, name)) j.noteMade(name);
        });
    if (failure) std::rethrow_exception(failure);
}

asio::awaitable<void> JournalingSession::setTimelineSelection(std::int64_t start, std::int64_t end) {
    auto holding = hold();
    co_await std::move(holding);
    // Forgotten before the call and stored only after it succeeds: after a failure the range is
    // unknown, and a later cut() must not note a stale one.
    selection_.reset();
    co_await inner_.setTimelineSelection(start, end);
    selection_ = std::pair{start, end};
}

asio::awaitable<std::optional<std::pair<std::int64_t, std::int64_t>>> JournalingSession::timelineSelection() {
    co_return co_await inner_.timelineSelection();
}

asio::awaitable<void> JournalingSession::selectTracks(std::vector<std::string> names) {
    auto holding = hold();
    co_await std::move(holding);
    // Cleared first for the same reason as the range: a failed call leaves no tracks known, and
    // paste() then notes no transfer.
    selected_.clear();
    co_await inner_.selectTracks(names);
    selected_ = std::move(names);
}

asio::awaitable<void> JournalingSession::selectAllClips(std::string onTrack) {
    auto holding = hold();
    co_await std::move(holding);
    selected_.clear();
    // The range that the track's clips cover is not known here, so a cut that follows remembers
    // its source track but notes no range.
    selection_.reset();
    co_await inner_.selectAllClips(onTrack);
    selected_ = {std::move(onTrack)};
}

asio::awaitable<void> JournalingSession::cut() {
    auto holding = hold();
    co_await std::move(holding);
    cutFrom_.clear();
    co_await inner_.cut();
    // Set once the cut has succeeded. From here hold() lets gestures through until paste() or a
    // finished spotClip() clears the flag, so selecting the target tracks is not held back either.
    cutPending_ = true;
    cutFrom_ = selected_;
    if (selection_) journal_.update([&](JobJournal& j) { j.noteCut(selection_->first, selection_->second); });
}

// Noted first, as the clips may land though the call is cut off; a transfer that never landed leaves its
// copies empty, and the journal's reader passes over empty copies.
asio::awaitable<void> JournalingSession::paste() {
    auto holding = hold();
    co_await std::move(holding);
    // Cleared after hold(), not before: while it is set hold() returns at once, and clearing it
    // earlier could leave the clips waiting on the clipboard.
    cutPending_ = false;
    // Pasting back onto the tracks the clips were cut from is no transfer, and with either side
    // unknown there is nothing to note.
    if (!cutFrom_.empty() && !selected_.empty() && cutFrom_ != selected_)
        journal_.update([&](JobJournal& j) { j.noteTransfer(cutFrom_, selected_); });
    co_await inner_.paste();
}

// Noted first, as a clip may land though the call is cut off; a spot that never landed shows as none.
asio::awaitable<void> JournalingSession::spotClip(std::string id, std::string onTrack,
                                                  std::int64_t atSample) {
    auto holding = hold();
    co_await std::move(holding);
    journal_.update([&](JobJournal& j) { j.noteSpot({id, onTrack, atSample}); });
    co_await inner_.spotClip(std::move(id), std::move(onTrack), atSample);
    // A cut that made room for clips spotted by id (or cleared their old place) is settled.
    cutPending_ = false;
}

asio::awaitable<void> JournalingSession::setTrackColor(std::vector<std::string> names,
                                                       std::int64_t colorIndex) {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.setTrackColor(std::move(names), colorIndex);
}

// Folders are noted as made in the same way as tracks: before the call, and taken back if it
// fails.
asio::awaitable<void> JournalingSession::createFolder(std::string named) {
    auto holding = hold();
    co_await std::move(holding);
    journal_.update([&](JobJournal& j) { j.noteMade(named); });
    try {
        co_await inner_.createFolder(named);
    } catch (...) {
        journal_.update([&](JobJournal& j) { j.takeBackMade(named); });
        throw;
    }
}

asio::awaitable<std::vector<norvi::protools::PTSLClipListEntry>> JournalingSession::clipList() {
    co_return co_await inner_.clipList();
}

asio::awaitable<void> JournalingSession::importSessionData(norvi::protools::PTSLSessionImport request,
                                                           ImportWaitNote onWaiting, ImportedMedia media) {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.importSessionData(std::move(request), std::move(onWaiting), media);
}

asio::awaitable<std::vector<ProToolsMarker>> JournalingSession::markers() {
    co_return co_await inner_.markers();
}

asio::awaitable<void> JournalingSession::createMarker(std::string named, std::string atTimecode,
                                                      std::string comment) {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.createMarker(std::move(named), std::move(atTimecode), std::move(comment));
}

asio::awaitable<std::string> JournalingSession::sessionReport() {
    co_return co_await inner_.sessionReport();
}

asio::awaitable<std::string> JournalingSession::sessionTimecodeRate() {
    co_return co_await inner_.sessionTimecodeRate();
}

asio::awaitable<void> JournalingSession::closeVideoWindow() {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.closeVideoWindow();
}

asio::awaitable<void> JournalingSession::pressTab() {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.pressTab();
}

asio::awaitable<void> JournalingSession::dismissAutomationMismatch() {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.dismissAutomationMismatch();
}

asio::awaitable<void> JournalingSession::colorSelection(std::int64_t paletteRow, std::int64_t paletteColumn) {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.colorSelection(paletteRow, paletteColumn);
}

// Read without a hold, although closing the palette is a gesture and waits.
asio::awaitable<std::vector<std::string>> JournalingSession::trackColorPalette() {
    co_return co_await inner_.trackColorPalette();
}

asio::awaitable<void> JournalingSession::closeColorPalette() {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.closeColorPalette();
}

asio::awaitable<void> JournalingSession::changeChannelWidth(std::vector<std::string> of, bool toStereo) {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.changeChannelWidth(std::move(of), toStereo);
}

asio::awaitable<void> JournalingSession::duplicateTracks(std::vector<std::string> names, std::int64_t count) {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.duplicateTracks(std::move(names), count);
}

// The new order is not journalled, so a job cut off here leaves no trace of it in the file.
asio::awaitable<void> JournalingSession::reorderTracks(std::vector<std::string> to) {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.reorderTracks(std::move(to));
}

asio::awaitable<void> JournalingSession::moveTracks(std::vector<std::string> names,
                                                    std::optional<std::string> toTopLevelBefore) {
    auto holding = hold();
    co_await std::move(holding);
    co_await inner_.moveTracks(std::move(names), std::move(toTopLevelBefore));
}
} // namespace kadro
