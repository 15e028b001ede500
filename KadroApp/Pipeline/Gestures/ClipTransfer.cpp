#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"

#include "KadroApp/Pipeline/Movements/ClipEvent.h"
#include "KadroApp/Pipeline/NameList.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include <asio/this_coro.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <utility>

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

using LandingChannels = std::vector<std::pair<TransferredClip, std::int64_t>>;

// The destination channel each clip should land on: the sources' channels side by side in the move's
// order, so two monos land on 1 and 2 and a stereo source keeps its own.
LandingChannels landingChannels(const SessionText& text, const ClipTransferMove& move,
                                const std::vector<TransferredClip>& clips) {
    LandingChannels out;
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
        lanesBefore += lanes;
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

// A fresh session text into `text`; the read's error, kept, when it cannot be read.
asio::awaitable<std::exception_ptr> readInto(ProToolsSessionControlling& session, SessionText& text) {
    try {
        const auto report = co_await session.sessionReport();
        text = norvi::protools::SessionTextParser::parse(report);
        co_return nullptr;
    } catch (...) {
        rethrowCancellation(std::current_exception());
        co_return std::current_exception();
    }
}

// One move: cut on the sources, paste on the destination, put back on failure, then confirm.
class TransferOfOneMove {
public:
    TransferOfOneMove(ProToolsSessionControlling& session, const ClipTransferOptions& options,
                      const ClipTransferMove& move, const std::string& destination, SessionText& text)
        : session_(session), options_(options), move_(move), destination_(destination), text_(text),
          clips_(clipsOf(text, move)), destinationBefore_(clipRowsOf(text, destination)),
          landing_(landingChannels(text, move, clips_)) {}

    bool empty() const { return clips_.empty(); }

    asio::awaitable<void> run(ClipTransferResult& result) {
        const bool acted = co_await act(result);
        if (!acted) co_return;
        const bool read = co_await reread();
        judge(result, read ? nullptr : readFailure_);
    }

    // Cuts and pastes, putting the clips back when the paste does not act; false when that already
    // settled the result, true when a fresh session text is to tell where the clips are.
    asio::awaitable<bool> act(ClipTransferResult& result) {
        if (!listsTrack(text_, destination_)) {
            append(result.putBack, clips_);
            result.failure = std::make_exception_ptr(
                std::runtime_error("The track " + Log::quoted(destination_) + " is not in the session"));
            co_return false;
        }
        const auto cut = co_await cutHalf();
        if (cut != Effect::acted) {
            append(cut == Effect::none ? result.putBack : result.unconfirmed, clips_);
            result.failure = failure_;
            co_return false;
        }
        const auto pasted = co_await pasteHalf();
        if (pasted == Effect::none) co_await putBack();
        co_return true;
    }

private:
    enum class Where { destination, source, neither };
    // What a half did: its edit took effect, took none, or the session could not be read to tell.
    enum class Effect { acted, none, unknown };

    SampleRange shifted(SampleRange r) const { return {r.start + move_.shift, r.end + move_.shift}; }

    std::int64_t landingChannel(const TransferredClip& clip) const {
        for (const auto& [landed, channel] : landing_)
            if (landed == clip) return channel;
        return 1;
    }

    Where where(const TransferredClip& clip) const {
        if (trackHolds(text_, destination_, shifted(clip.range), destinationBefore_, landingChannel(clip)))
            return Where::destination;
        if (trackHolds(text_, clip.track, clip.range)) return Where::source;
        return Where::neither;
    }
    bool anyAt(Where place) const {
        return std::any_of(clips_.begin(), clips_.end(), [&](const auto& c) { return where(c) == place; });
    }

    // A fresh session text in place of the one held; false (the error kept) when it cannot be read.
    asio::awaitable<bool> reread() {
        auto reading = readInto(session_, text_);
        readFailure_ = co_await std::move(reading);
        co_return !readFailure_;
    }

    // Selects the range on the tracks and runs `edit` (cut or paste). True when every call answered;
    // `sent` tells whether the edit itself was sent.
    template <class Edit>
    asio::awaitable<bool> selectAndEdit(SampleRange range, std::vector<std::string> tracks, Edit edit,
                                        std::int64_t pauseAfter, bool& sent) {
        sent = false;
        try {
            co_await session_.setTimelineSelection(range.start, range.end);
            co_await session_.settle(options_.afterSelection);
            co_await session_.selectTracks(tracks);
            co_await session_.settle(options_.afterSelection);
            sent = true;
            co_await edit();
            co_await session_.settle(pauseAfter);
            co_return true;
        } catch (...) {
            rethrowCancellation(std::current_exception());
            failure_ = std::current_exception();
        }
        co_return false;
    }

    // Acted once the clips have left the sources (the cut answered, or the session shows it acted).
    asio::awaitable<Effect> cutHalf() {
        for (int attempt = 1;; ++attempt) {
            bool sent = false;
            const bool answered = co_await selectAndEdit(
                move_.range, move_.sources, [this] { return session_.cut(); }, options_.afterCut, sent);
            if (answered) co_return succeeded();
            if (sent) {
                const bool read = co_await reread();
                if (!read) co_return Effect::unknown;
                if (anyGoneFromSources()) co_return succeeded();
            }
            if (attempt >= options_.cutAttempts) co_return Effect::none;
            co_await session_.settle(options_.beforeRetry);
        }
    }
    Effect succeeded() {
        failure_ = nullptr;
        return Effect::acted;
    }
    bool anyGoneFromSources() const {
        return std::any_of(clips_.begin(), clips_.end(),
                           [&](const auto& c) { return !trackHolds(text_, c.track, c.range); });
    }

    // Acted once the clips are on the destination (the paste answered, or the session shows it acted).
    // An unreadable session after a failed paste puts nothing back: the clips may have landed.
    asio::awaitable<Effect> pasteHalf() {
        const std::vector<std::string> destination{destination_};
        for (int attempt = 1;; ++attempt) {
            bool sent = false;
            const bool answered = co_await selectAndEdit(
                shifted(move_.range), destination, [this] { return session_.paste(); }, options_.afterPaste,
                sent);
            if (!answered && sent) {
                const bool read = co_await reread();
                if (!read) co_return Effect::unknown;
            }
            if (answered || (sent && anyAt(Where::destination))) {
                co_await session_.dismissAutomationMismatch();
                co_return succeeded();
            }
            if (attempt >= options_.pasteAttempts) co_return Effect::none;
            co_await session_.settle(options_.beforeRetry);
        }
    }

    // Pastes the clipboard back at the cut's place on the sources, once; its failure is only logged.
    asio::awaitable<void> putBack() {
        Log::ptsl().error("[Transfer] Paste onto " + Log::quoted(destination_) +
                          " failed, putting the clip(s) back on " + NameList::quoted(move_.sources) + ": " +
                          describeFailure(failure_));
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

public:
    // Sorts the clips by where the session text, read after the move, shows them; `unreadable` is the
    // error of a read that failed.
    void judge(ClipTransferResult& result, const std::exception_ptr& unreadable) {
        if (unreadable) {
            append(result.unconfirmed, clips_);
            result.failure = failure_ ? failure_ : unreadable;
            return;
        }
        std::vector<TransferredClip> lost;
        for (const auto& clip : clips_) {
            const auto place = where(clip);
            auto& list = place == Where::destination ? result.moved
                         : place == Where::source    ? result.putBack
                                                     : lost;
            list.push_back(clip);
        }
        append(result.lost, lost);
        if (!lost.empty())
            Log::ptsl().error("[Transfer] Clip(s) on neither " + NameList::quoted(move_.sources) + " nor " +
                              Log::quoted(destination_) + ": " + ClipTransferResult::describe(lost));
        if (failure_)
            result.failure = failure_;
        else if (!lost.empty() || anyAt(Where::source))
            result.failure = std::make_exception_ptr(std::runtime_error(
                "Not every clip reached " + Log::quoted(destination_) + " after the paste"));
    }

private:
    ProToolsSessionControlling& session_;
    const ClipTransferOptions& options_;
    const ClipTransferMove& move_;
    const std::string& destination_;
    SessionText& text_;
    const std::vector<TransferredClip> clips_;
    const std::vector<TextRow> destinationBefore_;
    const LandingChannels landing_; // read before the cut, while the clips are on their sources
    std::exception_ptr failure_;
    std::exception_ptr readFailure_;
};

} // namespace

std::string ClipTransferResult::describe(const std::vector<TransferredClip>& clips) {
    std::vector<std::pair<std::string, std::string>> byTrack; // track, "clip, clip"
    for (const auto& clip : clips) {
        auto it = std::find_if(byTrack.begin(), byTrack.end(),
                               [&](const auto& e) { return e.first == clip.track; });
        if (it == byTrack.end())
            byTrack.emplace_back(clip.track, clip.name);
        else
            it->second += ", " + clip.name;
    }
    std::string out;
    for (const auto& [track, names] : byTrack)
        out += (out.empty() ? "" : "; ") + track + ": " + names;
    return out;
}

ClipTransferError::ClipTransferError(const std::string& cause, std::vector<TransferredClip> lost,
                                     std::vector<TransferredClip> unconfirmed)
    : CodedError(Case::clipsNotLanded, {lost, unconfirmed},
                 cause + (lost.empty() ? "" : "; clip(s) lost: " + ClipTransferResult::describe(lost)) +
                     (unconfirmed.empty()
                          ? ""
                          : "; clip(s) not confirmed: " + ClipTransferResult::describe(unconfirmed))) {}

ClipTransfer::ClipTransfer(ProToolsSessionControlling& session, ClipTransferOptions options)
    : session_(session), options_(options) {}

asio::awaitable<ClipTransferResult> ClipTransfer::run(std::vector<ClipTransferMove> moves,
                                                      std::string destination) {
    ClipTransferResult result;
    if (moves.empty()) co_return result;
    SessionText text;
    auto reading = readInto(session_, text);
    result.failure = co_await std::move(reading);
    if (result.failure) co_return result;
    for (const auto& move : moves) {
        TransferOfOneMove transfer(session_, options_, move, destination, text);
        if (transfer.empty()) continue;
        co_await transfer.run(result);
        if (result.failure) break;
    }
    co_return result;
}

asio::awaitable<std::vector<ClipTransferResult>> ClipTransfer::runEach(std::vector<ClipTransferOnto> moves,
                                                                       SessionText text) {
    std::vector<ClipTransferResult> results;
    // The moves that acted since the text was read, to be judged by the next read; the text stays true
    // for every track none of them touched.
    std::set<std::string> touched;
    std::vector<std::pair<std::size_t, std::unique_ptr<TransferOfOneMove>>> acted;
    const auto judgeActed = [&](const std::exception_ptr& unreadable) {
        for (auto& [index, transfer] : acted)
            transfer->judge(results[index], unreadable);
        acted.clear();
        touched.clear();
    };
    for (const auto& onto : moves) {
        if (isCancelled(co_await asio::this_coro::cancellation_state)) break;
        auto tracks = onto.move.sources;
        tracks.push_back(onto.destination);
        if (std::any_of(tracks.begin(), tracks.end(), [&](const auto& t) { return touched.contains(t); })) {
            auto rereading = readInto(session_, text);
            const auto unreadable = co_await std::move(rereading);
            judgeActed(unreadable);
            if (unreadable) {
                results.emplace_back().failure = unreadable;
                continue;
            }
        }
        auto& result = results.emplace_back();
        auto transfer =
            std::make_unique<TransferOfOneMove>(session_, options_, onto.move, onto.destination, text);
        if (transfer->empty()) continue;
        touched.insert(tracks.begin(), tracks.end());
        const bool toJudge = co_await transfer->act(result);
        if (toJudge) acted.emplace_back(results.size() - 1, std::move(transfer));
    }
    if (acted.empty()) co_return results;
    auto confirming = readInto(session_, text);
    judgeActed(co_await std::move(confirming));
    co_return results;
}

std::optional<SampleRange> ClipTransfer::clipSpan(const SessionText& text,
                                                  const std::vector<std::string>& tracks) {
    std::optional<SampleRange> span;
    for (const auto& t : text.tracks) {
        if (std::find(tracks.begin(), tracks.end(), t.name) == tracks.end()) continue;
        for (const auto& row : t.rows)
            span =
                span ? SampleRange{std::min(span->start, row.startSample), std::max(span->end, row.endSample)}
                     : SampleRange{row.startSample, row.endSample};
    }
    return span;
}

SampleRange ClipTransfer::toSessionEnd(const SessionText& text) {
    SampleRange span{0, 0};
    for (const auto& t : text.tracks)
        for (const auto& row : t.rows)
            span.end = std::max(span.end, row.endSample);
    return span;
}

} // namespace kadro
