/*
 * Runs cut-and-paste moves in two ways: run sends them one after another and stops at the first
 * failure, while runEach hands them to a ClipTransferBatch, which puts off confirming them and
 * goes on past a failed move. In both, one session text lives as long as the call, and every
 * ClipTransferOfOneMove gets it by reference, so a fresh read made by one move is what the next
 * one plans from. The last text known to match the session is kept in confirmedText_ for the
 * caller.
 */
#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"

#include "KadroApp/Pipeline/Gestures/ClipTransferBatch.h"
#include "KadroApp/Pipeline/Gestures/ClipTransferOfOneMove.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Async/Uninterrupted.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include <asio/this_coro.hpp>

#include <algorithm>
#include <utility>

namespace kadro {

namespace {

using SessionText = norvi::protools::ProToolsSessionText;

} // namespace

std::string ClipTransferResult::describe(const std::vector<TransferredClip>& clips) {
    // A vector searched in order, not a map, keeps the tracks as first seen. Clips A on Dx, B on
    // Fx and C on Dx give "Dx: A, C; Fx: B".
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
    // Cleared before the early returns, so a text from an earlier transfer cannot pass for the
    // state after this one.
    confirmedText_.reset();
    if (moves.empty()) co_return ClipTransferResult{};
    SessionText text;
    std::exception_ptr unreadable;
    try {
        const auto report = co_await session_.sessionReport();
        text = norvi::protools::SessionTextParser::parse(report);
    } catch (...) {
        // A cancellation must reach the caller as an exception; other read failures end up in the
        // result.
        if (isAbortFailure(std::current_exception())) throw;
        unreadable = std::current_exception();
    }
    if (unreadable) {
        // Nothing has been cut yet, so the clip lists stay empty and only the failure is set.
        ClipTransferResult result;
        result.failure = unreadable;
        co_return result;
    }
    auto moving = run(std::move(moves), std::move(destination), std::move(text));
    co_return co_await std::move(moving);
}

asio::awaitable<ClipTransferResult> ClipTransfer::run(std::vector<ClipTransferMove> moves,
                                                      std::string destination, SessionText before) {
    ClipTransferResult result;
    confirmedText_.reset();
    for (auto& move : moves) {
        // The last argument turns deferral off: the move rereads the session into `before` once
        // its calls are done, even when all of them answered. That keeps `before` current for the
        // next move.
        ClipTransferOfOneMove transfer(session_, options_, std::move(move), {destination}, before, false);
        // A move with no clips in its range is skipped before its destination is checked, and does
        // not count as a failure.
        if (transfer.empty()) continue;
        co_await transfer.run(result);
        if (result.failure) break;
    }
    // Every move that sent anything ended on a fresh read confirming it.
    if (result.succeeded()) confirmedText_ = std::move(before);
    co_return result;
}

asio::awaitable<std::vector<ClipTransferResult>> ClipTransfer::runEach(std::vector<ClipTransferOnto> moves,
                                                                       SessionText before) {
    std::vector<ClipTransferResult> results;
    ClipTransferBatch batch(session_, options_, std::move(before));
    // One call to the batch may settle several moves, earlier ones included, so each result is
    // stored by its move number and not by arrival.
    const auto settle = [&results](std::vector<ClipTransferBatch::Outcome> outcomes) {
        for (auto& outcome : outcomes)
            results[outcome.move] = std::move(outcome.result);
    };
    // A stop comes between two moves, or in a move before its cut is sent (the move is abandoned),
    // never between a cut and its paste; the moves begun are confirmed all the same.
    const auto cancellation = co_await asio::this_coro::cancellation_state;
    const ClipTransferOfOneMove::StopCheck stopped = [cancellation] { return isCancelled(cancellation); };
    for (auto& onto : moves) {
        if (stopped()) break;
        // The slot is added before the move starts because the batch numbers moves from 0 in the
        // same order. The third move gets number 2 and its result goes into results[2].
        results.emplace_back();
        auto destinations = onto.lanes.empty() ? std::vector{std::move(onto.destination)} : std::move(onto.lanes);
        // Shielded from cancellation so that a cut is followed by its paste; the stop check passed
        // along is how a cancellation still gets through before the cut.
        auto moving = uninterrupted(batch.move(std::move(onto.move), std::move(destinations), stopped));
        settle(co_await std::move(moving));
        // Outcomes are settled before this test, since an abandoned move may first have confirmed
        // earlier ones. Only its own slot, the last, is then taken off.
        if (!batch.abandonedLast()) continue;
        results.pop_back();
        break;
    }
    auto confirming = uninterrupted(batch.confirm());
    settle(co_await std::move(confirming));
    confirmedText_.reset();
    // The batch gives no text when something was moved after its last full read, and
    // confirmedText_ then stays empty.
    if (const auto* text = batch.freshText()) confirmedText_ = *text;
    co_return results;
}

std::optional<SampleRange> ClipTransfer::clipSpan(const SessionText& text,
                                                  const std::vector<std::string>& tracks) {
    std::optional<SampleRange> span;
    for (const auto& t : text.tracks) {
        if (std::find(tracks.begin(), tracks.end(), t.name) == tracks.end()) continue;
        // Rows of 100 to 200 and 150 to 400 give 100 to 400; gaps between clips are part of the
        // span.
        for (const auto& row : t.rows)
            span =
                span ? SampleRange{std::min(span->start, row.startSample), std::max(span->end, row.endSample)}
                     : SampleRange{row.startSample, row.endSample};
    }
    return span;
}

SampleRange ClipTransfer::toSessionEnd(const SessionText& text) {
    // A session without rows gives the empty range 0 to 0, where clipSpan gives none.
    SampleRange span{0, 0};
    for (const auto& t : text.tracks)
        for (const auto& row : t.rows)
            span.end = std::max(span.end, row.endSample);
    return span;
}

} // namespace kadro
