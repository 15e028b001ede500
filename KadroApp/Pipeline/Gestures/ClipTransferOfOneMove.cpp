#include "KadroApp/Pipeline/Gestures/ClipTransferOfOneMove.h"

#include "KadroApp/Pipeline/Movements/ClipEvent.h"
#include "KadroApp/Pipeline/NameList.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include <algorithm>

namespace kadro {

namespace {

using SessionText = norvi::protools::ProToolsSessionText;
using TextRow = SessionText::Row;

bool isClipRow(const TextRow& row) {
    return !ClipEvent::isFadeName(row.clipName);
}

bool listsTrack(const SessionText& text, const std::string& name) {
    return std::any_of(text.tracks.begin(), text.tracks.end(), [&](const auto& t) { return t.name == name; });
}

// Whether some clip row of the track (on `channel`, when given) covers the whole range.
bool trackHolds(const SessionText& text, const std::string& track, SampleRange piece,
                const std::vector<TextRow>& ignored = {},
                std::optional<std::int64_t> channel = std::nullopt) {
    for (const auto& t : text.tracks) {
        if (t.name != track) continue;
        for (const auto& row : t.rows)
            if (isClipRow(row) && row.startSample <= piece.start && row.endSample >= piece.end &&
                (!channel || row.channel == *channel) &&
                std::find(ignored.begin(), ignored.end(), row) == ignored.end())
                return true;
    }
    return false;
}

std::vector<TextRow> clipRowsOf(const SessionText& text, const std::string& track) {
    std::vector<TextRow> rows;
    for (const auto& t : text.tracks)
        if (t.name == track) std::copy_if(t.rows.begin(), t.rows.end(), std::back_inserter(rows), isClipRow);
    return rows;
}

// The clip rows of the move's sources inside its range, cut to the range; a stereo clip once.
std::vector<TransferredClip> clipsOf(const SessionText& text, const ClipTransferMove& move) {
    std::vector<TransferredClip> clips;
    for (const auto& source : move.sources)
        for (const auto& row : clipRowsOf(text, source)) {
            if (row.endSample <= move.range.start || row.startSample >= move.range.end) continue;
            TransferredClip clip{
                source,
                row.clipName,
                {std::max(row.startSample, move.range.start), std::min(row.endSample, move.range.end)}};
            if (std::find(clips.begin(), clips.end(), clip) == clips.end())
                clips.push_back(std::move(clip)); // one per channel
        }
    return clips;
}

// The destination channel each clip should land on: the sources' channels side by side in the move's
// order, so two monos land on 1 and 2 and a stereo source keeps its own; in lanes, each source's own.
std::vector<std::pair<TransferredClip, std::int64_t>>
landingChannels(const SessionText& text, const ClipTransferMove& move, const std::vector<TransferredClip>& clips,
                bool inLanes) {
    std::vector<std::pair<TransferredClip, std::int64_t>> out;
    std::int64_t lanesBefore = 0;
    for (const auto& source : move.sources) {
        const auto rows = clipRowsOf(text, source);
        std::int64_t lanes = 1;
        for (const auto& row : rows)
            lanes = std::max(lanes, row.channel);
        for (const auto& clip : clips) {
            if (clip.track != source) continue;
            std::int64_t first = 0;
            for (const auto& row : rows)
                if (row.clipName == clip.name && row.endSample > clip.range.start &&
                    row.startSample < clip.range.end && (first == 0 || row.channel < first))
                    first = row.channel;
            out.emplace_back(clip, lanesBefore + std::max<std::int64_t>(first, 1));
        }
        if (!inLanes) lanesBefore += lanes;
    }
    return out;
}

void append(std::vector<TransferredClip>& to, const std::vector<TransferredClip>& clips) {
    to.insert(to.end(), clips.begin(), clips.end());
}

// Cancellation always ends the transfer; every other failure is looked up in the session.
void rethrowCancellation(const std::exception_ptr& error) {
    if (isAbortFailure(error)) std::rethrow_exception(error);
}

bool touch(SampleRange a, SampleRange b) {
    return a.start <= b.end && b.start <= a.end;
}

} // namespace

ClipTransferOfOneMove::ClipTransferOfOneMove(ProToolsSessionControlling& session,
                                             const ClipTransferOptions& options, ClipTransferMove move,
                                             std::vector<std::string> destinations, SessionText& text,
                                             bool deferred, StopCheck stopBeforeCut)
    : session_(session), options_(options), move_(std::move(move)), destinations_(std::move(destinations)),
      text_(text), deferred_(deferred), stopBeforeCut_(std::move(stopBeforeCut)), clips_(clipsOf(text, move_)),
      landing_(landingChannels(text, move_, clips_, inLanes())) {
    for (const auto& destination : destinations_)
        destinationsBefore_.push_back(clipRowsOf(text, destination));
}

const std::string& ClipTransferOfOneMove::destinationOf(const std::string& source) const {
    if (!inLanes()) return destinations_.front();
    const auto at = std::find(move_.sources.begin(), move_.sources.end(), source) - move_.sources.begin();
    return destinations_.at(static_cast<std::size_t>(at));
}

std::string ClipTransferOfOneMove::destinationsText() const {
    return inLanes() ? NameList::quoted(destinations_) : Log::quoted(destinations_.front());
}

asio::awaitable<bool> ClipTransferOfOneMove::run(ClipTransferResult& result) {
    std::string refusal;
    if (destinations_.empty() || (inLanes() && destinations_.size() != move_.sources.size()))
        refusal = "The move's " + std::to_string(move_.sources.size()) + " source(s) do not fit its " +
                  std::to_string(destinations_.size()) + " destination(s)";
    for (const auto& destination : destinations_)
        if (refusal.empty() && !listsTrack(text_, destination))
            refusal = "The track " + Log::quoted(destination) + " is not in the session";
    if (!refusal.empty()) {
        append(result.putBack, clips_);
        result.failure = std::make_exception_ptr(std::runtime_error(refusal));
        co_return false;
    }
    const auto cut = co_await cutHalf();
    if (cut == Effect::abandoned) co_return false;
    if (cut != Effect::acted) {
        append(cut == Effect::none ? result.putBack : result.unconfirmed, clips_);
        result.failure = failure_;
        co_return false;
    }
    const auto pasted = co_await pasteHalf();
    if (pasted == Effect::none) co_await putBack();
    if (deferred_ && !anyCallFailed_) co_return true;
    if (!co_await reread()) {
        unconfirmed(result, failure_ ? failure_ : readFailure_);
        co_return false;
    }
    confirm(text_, result);
    co_return false;
}

std::int64_t ClipTransferOfOneMove::landingChannel(const TransferredClip& clip) const {
    for (const auto& [landed, channel] : landing_)
        if (landed == clip) return channel;
    return 1;
}

ClipTransferOfOneMove::Where ClipTransferOfOneMove::where(const TransferredClip& clip, const SessionText& text) const {
    const auto& destination = destinationOf(clip.track);
    const auto at = std::find(destinations_.begin(), destinations_.end(), destination) - destinations_.begin();
    if (trackHolds(text, destination, shifted(clip.range), destinationsBefore_[static_cast<std::size_t>(at)],
                   landingChannel(clip)))
        return Where::destination;
    if (trackHolds(text, clip.track, clip.range)) return Where::source;
    return Where::neither;
}

bool ClipTransferOfOneMove::anyAt(Where place, const SessionText& text) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](const auto& c) { return where(c, text) == place; });
}

bool ClipTransferOfOneMove::anyGoneFromSources() const {
    return std::any_of(clips_.begin(), clips_.end(),
                       [&](const auto& c) { return !trackHolds(text_, c.track, c.range); });
}

bool ClipTransferOfOneMove::touches(const ClipTransferMove& move,
                                    const std::vector<std::string>& destinations) const {
    const auto stretches = [](const ClipTransferMove& m, const std::vector<std::string>& onto) {
        std::vector<std::pair<std::string, SampleRange>> out;
        for (const auto& s : m.sources)
            out.emplace_back(s, m.range);
        for (const auto& d : onto)
            out.emplace_back(d, SampleRange{m.range.start + m.shift, m.range.end + m.shift});
        return out;
    };
    const auto mine = stretches(move_, destinations_);
    const auto theirs = stretches(move, destinations);
    return std::any_of(mine.begin(), mine.end(), [&](const auto& a) {
        return std::any_of(theirs.begin(), theirs.end(),
                           [&](const auto& b) { return a.first == b.first && touch(a.second, b.second); });
    });
}

// A fresh session text in place of the one held; false (the error kept) when it cannot be read.
asio::awaitable<bool> ClipTransferOfOneMove::reread() {
    try {
        const auto report = co_await session_.sessionReport();
        text_ = norvi::protools::SessionTextParser::parse(report);
        co_return true;
    } catch (...) {
        rethrowCancellation(std::current_exception());
        readFailure_ = std::current_exception();
    }
    co_return false;
}

// Selects the range (none: the timeline selection stays) on the tracks and runs `edit` (cut or paste).
// True when every call answered; `sent` tells whether the edit itself was sent. A `stopFirst` that
// holds once the tracks are selected abandons the move instead of sending the edit.
template <class Edit>
asio::awaitable<bool> ClipTransferOfOneMove::selectAndEdit(std::optional<SampleRange> range,
                                                           std::vector<std::string> tracks, Edit edit,
                                                           std::int64_t pauseAfter, bool& sent,
                                                           const StopCheck& stopFirst) {
    sent = false;
    try {
        if (range) {
            co_await session_.setTimelineSelection(range->start, range->end);
            co_await session_.settle(options_.afterSelection);
        }
        co_await session_.selectTracks(tracks);
        co_await session_.settle(options_.afterSelection);
        if (stopFirst && stopFirst()) {
            abandoned_ = true;
            co_return false;
        }
        sent = true;
        co_await edit();
        co_await session_.settle(pauseAfter);
        co_return true;
    } catch (...) {
        rethrowCancellation(std::current_exception());
        failure_ = std::current_exception();
        anyCallFailed_ = true;
    }
    co_return false;
}

asio::awaitable<void> ClipTransferOfOneMove::clearDialogsAfterFailure() {
    if (deferred_) co_await session_.dismissAutomationMismatch();
}

// Acted once the clips have left the sources (the cut answered, or the session shows it acted); a stop
// before a cut is sent abandons the move, whose clips no cut has touched.
asio::awaitable<ClipTransferOfOneMove::Effect> ClipTransferOfOneMove::cutHalf() {
    for (int attempt = 1;; ++attempt) {
        bool sent = false;
        const bool answered = co_await selectAndEdit(
            move_.range, move_.sources, [this] { return session_.cut(); }, options_.afterCut, sent,
            stopBeforeCut_);
        if (abandoned_) co_return Effect::abandoned;
        if (answered) co_return succeeded();
        co_await clearDialogsAfterFailure();
        if (sent) {
            const bool read = co_await reread();
            if (!read) co_return Effect::unknown;
            if (anyGoneFromSources()) co_return succeeded();
        }
        if (attempt >= options_.cutAttempts) co_return Effect::none;
        co_await session_.settle(options_.beforeRetry);
    }
}

ClipTransferOfOneMove::Effect ClipTransferOfOneMove::succeeded() {
    failure_ = nullptr;
    return Effect::acted;
}

// Acted once the clips are on the destination (the paste answered, or the session shows it acted).
// An unreadable session after a failed paste puts nothing back: the clips may have landed.
asio::awaitable<ClipTransferOfOneMove::Effect> ClipTransferOfOneMove::pasteHalf() {
    for (int attempt = 1;; ++attempt) {
        // A retry selects the stretch again: the failed paste may have moved the selection.
        const bool atCut = options_.pasteAtCut && move_.shift == 0 && attempt == 1;
        bool sent = false;
        const bool answered = co_await selectAndEdit(
            atCut ? std::nullopt : std::optional(shifted(move_.range)), destinations_,
            [this] { return session_.paste(); }, options_.afterPaste, sent);
        if (!answered) co_await clearDialogsAfterFailure();
        if (!answered && sent) {
            const bool read = co_await reread();
            if (!read) co_return Effect::unknown;
        }
        if (answered || (sent && anyAt(Where::destination, text_))) {
            // Deferred, a dialog this paste raised is answered when a later call fails or the caller
            // confirms the moves.
            if (!deferred_) co_await session_.dismissAutomationMismatch();
            co_return succeeded();
        }
        if (attempt >= options_.pasteAttempts) co_return Effect::none;
        co_await session_.settle(options_.beforeRetry);
    }
}

// Pastes the clipboard back at the cut's place on the sources, once; its failure is only logged.
asio::awaitable<void> ClipTransferOfOneMove::putBack() {
    Log::ptsl().error("[Transfer] Paste onto " + destinationsText() + " failed, putting the clip(s) back on " +
                      NameList::quoted(move_.sources) + ": " + describeFailure(failure_));
    const auto pasteFailure = failure_;
    bool sent = false;
    const bool answered = co_await selectAndEdit(
        move_.range, move_.sources, [this] { return session_.paste(); }, options_.afterPaste, sent);
    if (answered)
        co_await session_.dismissAutomationMismatch();
    else
        Log::ptsl().error("[Transfer] Putting the clip(s) back failed: " + describeFailure(failure_));
    failure_ = pasteFailure;
}

void ClipTransferOfOneMove::unconfirmed(ClipTransferResult& result, std::exception_ptr failure) const {
    append(result.unconfirmed, clips_);
    result.failure = std::move(failure);
}

void ClipTransferOfOneMove::confirm(const SessionText& text, ClipTransferResult& result) const {
    std::vector<TransferredClip> lost;
    for (const auto& clip : clips_) {
        const auto place = where(clip, text);
        auto& list = place == Where::destination ? result.moved : place == Where::source ? result.putBack : lost;
        list.push_back(clip);
    }
    append(result.lost, lost);
    if (!lost.empty())
        Log::ptsl().error("[Transfer] Clip(s) on neither " + NameList::quoted(move_.sources) + " nor " +
                          destinationsText() + ": " + ClipTransferResult::describe(lost));
    if (failure_)
        result.failure = failure_;
    else if (!lost.empty() || anyAt(Where::source, text))
        result.failure = std::make_exception_ptr(
            std::runtime_error("Not every clip reached " + destinationsText() + " after the paste"));
}

} // namespace kadro
