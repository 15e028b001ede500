// The moving half of the apply-movements step: spotting lone clips by their clip id, then cut and paste
// of every other run.
#include "KadroApp/Pipeline/Gestures/ProToolsGestures.h"
#include "KadroApp/Pipeline/ImportPipeline.h"
#include "KadroApp/Pipeline/Movements/SpotMapping.h"
#include "KadroApp/Pipeline/Steps/ApplyMovementsStep.h"
#include "KadroApp/Pipeline/Steps/ApplyMovementsWork.h"

#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Async/Uninterrupted.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace kadro {
namespace {

using namespace std::chrono_literals;
using Run = MovementBatches::Run;

constexpr auto retryPause = 500ms;

// The error of an awaited call, or none; a cancellation goes on up.
asio::awaitable<std::exception_ptr> failureOfMove(asio::awaitable<void> call) {
    std::exception_ptr failure;
    try {
        co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && isAbortFailure(failure)) std::rethrow_exception(failure);
    co_return failure;
}

// Selects the stretch on the source track and cuts it, with the pauses the spotting route takes.
asio::awaitable<void> cutStretch(ProToolsSessionControlling& session, SampleRange range, std::string source) {
    co_await session.setTimelineSelection(range.start, range.end);
    co_await session.settle(60);
    auto selecting = session.selectTracks({source});
    co_await std::move(selecting);
    co_await session.settle(60);
    co_await session.cut();
    co_await session.settle(120);
}

// Where each track's clips lie in a fresh session text; none when the text cannot be read.
asio::awaitable<std::optional<ProToolsGestures::ClipRanges>>
freshClipRanges(ProToolsSessionControlling& session) {
    std::string report;
    try {
        report = co_await session.sessionReport();
    } catch (...) {
        if (isAbortFailure(std::current_exception())) throw;
        co_return std::nullopt;
    }
    co_return ProToolsGestures::clipRanges(norvi::protools::SessionTextParser::parse(report));
}

// Whether a fresh session text shows no row of the source track inside the stretch; false when the text
// cannot be read.
asio::awaitable<bool> stretchIsClear(ProToolsSessionControlling& session, SampleRange range,
                                     const std::string& source) {
    const auto ranges = co_await freshClipRanges(session);
    if (!ranges) co_return false;
    const auto it = ranges->find(source);
    if (it == ranges->end()) co_return false;
    co_return std::none_of(it->second.begin(), it->second.end(),
                           [&](const SampleRange& r) { return r.start < range.end && range.start < r.end; });
}

// Whether a fresh session text shows a row of exactly this range on the target: a spot whose reply failed
// may still have placed the clip.
asio::awaitable<bool> spotLanded(ProToolsSessionControlling& session, SampleRange range,
                                 const std::string& target) {
    const auto ranges = co_await freshClipRanges(session);
    if (!ranges) co_return false;
    const auto it = ranges->find(target);
    if (it == ranges->end()) co_return false;
    co_return std::any_of(it->second.begin(), it->second.end(),
                          [&](const SampleRange& r) { return r.start == range.start && r.end == range.end; });
}

bool isLoneOwnRange(const Run& run) {
    return run.moves.size() == 1 && run.start == run.moves[0].start && run.end == run.moves[0].end;
}

std::string failureText(const ClipTransferResult& result) {
    if (result.failure) return describeFailure(result.failure);
    if (!result.lost.empty()) return "on neither track: " + ClipTransferResult::describe(result.lost);
    return "not confirmed: " + ClipTransferResult::describe(result.unconfirmed);
}

} // namespace

const ClipTransferOptions ApplyMovementsStep::transferOptions = {.afterSelection = 100,
                                                                 .afterCut = 150,
                                                                 .afterPaste = 50,
                                                                 .beforeRetry = 500,
                                                                 .cutAttempts = 2,
                                                                 .pasteAttempts = 2};

asio::awaitable<bool> ApplyMovementsStep::readyAfterPause(Work& work) {
    auto waiting = ImportPipeline::waitUntilReady(work.context.session, 5s, 1s, work.context.waitClock);
    co_return co_await std::move(waiting);
}

asio::awaitable<void> ApplyMovementsStep::chooseSpotRuns(Work& work) const {
    auto& session = work.context.session;
    const auto& valid = work.result.valid;
    work.cutPaste = valid;
    std::vector<norvi::protools::PTSLClipListEntry> clips;
    try {
        clips = co_await session.clipList();
    } catch (...) {
        if (isAbortFailure(std::current_exception())) throw;
        Log::ptsl().info("[Movements] Clip List unavailable, every clip by cut/paste: " +
                         describeFailure(std::current_exception()));
        co_return;
    }
    work.spotIDs = SpotMapping::clipIDs(valid, work.result.matchedNames, clips);
    std::vector<Run> spotRuns;
    work.cutPaste.clear();
    for (auto& run : MovementBatches::runs(valid, work.events())) {
        // A run widened over fades goes by cut and paste, so that its fades travel with it.
        if (isLoneOwnRange(run) && work.spotIDs.contains(run.moves[0].movement.clipID))
            spotRuns.push_back(std::move(run));
        else
            work.cutPaste.insert(work.cutPaste.end(), run.moves.begin(), run.moves.end());
    }
    if (spotRuns.empty()) co_return;
    // The edit selection link was made sure of when the session was first read.
    work.currentText.reset();
    co_await spot(work, spotRuns);
}

asio::awaitable<void> ApplyMovementsStep::spot(Work& work, const std::vector<Run>& runs) const {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // A stop comes between two clips, never between a spot and the clearing of the clip's old place.
        co_await endIfCancelled();
        if (i > 0 && i % spotRunsPerPause == 0) {
            const bool ready = co_await readyAfterPause(work);
            if (!ready) {
                for (auto r = runs.begin() + static_cast<std::ptrdiff_t>(i); r != runs.end(); ++r)
                    work.cutPaste.insert(work.cutPaste.end(), r->moves.begin(), r->moves.end());
                co_return;
            }
        }
        work.context.reportDetail("Spotting clips (" + std::to_string(i + 1) + "/" + std::to_string(runs.size()) +
                                  ")");
        auto spotting = uninterrupted(spotRun(work, runs[i]));
        co_await std::move(spotting);
    }
}

asio::awaitable<void> ApplyMovementsStep::spotRun(Work& work, const Run& run) const {
    const bool spotted = co_await spotOne(work, run);
    if (!spotted) co_return;
    const auto source = work.liveName(run.source);
    const bool cleared = co_await clearStretch(work, run, source);
    if (cleared) {
        ++work.moved;
        co_return;
    }
    // Not counted as moved: the clip now lies on both tracks until the user removes the old one.
    const auto& m = run.moves[0].movement;
    const auto target = work.liveName(run.target);
    work.keptClipTracks.insert(source);
    work.context.warn(Log::quoted(m.clipName) + " was placed on " + target + " but still lies on " + source +
                          ": delete it from " + source + " by hand",
                      {work.item(m, source)});
}

asio::awaitable<bool> ApplyMovementsStep::spotOne(Work& work, const Run& run) const {
    auto& session = work.context.session;
    const auto& v = run.moves[0];
    const auto id = work.spotIDs.at(v.movement.clipID);
    const auto target = work.liveName(run.target);
    std::exception_ptr failure;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (attempt > 1) co_await work.context.waitClock->sleep(retryPause);
        auto spotting = failureOfMove(session.spotClip(id, target, v.start));
        failure = co_await std::move(spotting);
        if (!failure) co_return true;
        work.actionFailed = true;
        // Not spotted twice: a failed reply may hide a spot that took effect.
        const bool landed = co_await spotLanded(session, {v.start, v.end}, target);
        if (landed) co_return true;
    }
    Log::ptsl().error("[Movements] Spot of " + Log::quoted(v.movement.clipName) +
                      " failed, falling back to cut/paste: " + describeFailure(failure));
    work.cutPaste.push_back(v);
    co_return false;
}

asio::awaitable<bool> ApplyMovementsStep::clearStretch(Work& work, const Run& run,
                                                       const std::string& source) const {
    auto& session = work.context.session;
    const SampleRange range{run.start, run.end};
    std::exception_ptr failure;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (attempt > 1) co_await work.context.waitClock->sleep(retryPause);
        auto cutting = failureOfMove(cutStretch(session, range, source));
        failure = co_await std::move(cutting);
        if (!failure) co_return true;
        work.actionFailed = true;
        // A cut whose reply failed may still have acted: it is not repeated then.
        const bool clear = co_await stretchIsClear(session, range, source);
        if (clear) co_return true;
    }
    Log::ptsl().error(
        "[Movements] " + Log::quoted(run.moves[0].movement.clipName) +
        " spotted but its old stretch was not cleared (may be duplicated): " + describeFailure(failure));
    co_return false;
}

asio::awaitable<std::optional<norvi::protools::ProToolsSessionText>>
ApplyMovementsStep::textBeforeMoves(Work& work) {
    if (auto known = std::exchange(work.currentText, std::nullopt)) co_return known;
    try {
        const auto report = co_await work.context.session.sessionReport();
        co_return norvi::protools::SessionTextParser::parse(report);
    } catch (...) {
        if (isAbortFailure(std::current_exception())) throw;
        Log::ptsl().error("[Movements] Could not read the session before moving clips: " +
                          describeFailure(std::current_exception()));
    }
    co_return std::nullopt;
}

asio::awaitable<void> ApplyMovementsStep::cutAndPaste(Work& work) const {
    auto& session = work.context.session;
    // Renewed only after a failed action; the first reading of the session made sure of it.
    if (work.actionFailed) co_await session.linkEditSelection();
    // Runs between the same two tracks go in one cut and paste where nothing lies between them.
    const auto runs = MovementBatches::joinedOverFreeGaps(MovementBatches::runs(work.cutPaste, work.events()),
                                                          work.events(), work.result.valid);
    auto before = co_await textBeforeMoves(work);
    if (!before) {
        for (const auto& r : runs)
            work.fail(r);
        co_return;
    }
    ClipTransferBatch batch(session, transferOptions, std::move(*before));
    std::vector<const Run*> sent; // by move number
    std::size_t failuresInARow = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // A stop comes between two runs, never between a cut and its paste.
        co_await endIfCancelled();
        const bool afterFailures = failuresInARow >= failuresInARowPerPause;
        if ((i > 0 && i % cutPasteRunsPerPause == 0) || afterFailures) {
            if (afterFailures) {
                co_await session.linkEditSelection();
                failuresInARow = 0;
            }
            const bool ready = co_await readyAfterPause(work);
            if (!ready) {
                for (auto r = runs.begin() + static_cast<std::ptrdiff_t>(i); r != runs.end(); ++r)
                    work.fail(*r);
                break;
            }
        }
        work.context.reportDetail("Moving clips (" + std::to_string(i + 1) + "/" +
                                  std::to_string(runs.size()) + ")");
        const auto failedSoFar = work.failed;
        sent.push_back(&runs[i]);
        auto moving = uninterrupted(moveRun(work, batch, runs[i]));
        const auto settled = co_await std::move(moving);
        settle(work, sent, settled);
        failuresInARow = work.failed > failedSoFar ? failuresInARow + 1 : 0;
    }
    auto confirming = uninterrupted(batch.confirm());
    settle(work, sent, co_await std::move(confirming));
    if (const auto* fresh = batch.freshText()) work.currentText = *fresh;
}

asio::awaitable<std::vector<ClipTransferBatch::Outcome>>
ApplyMovementsStep::moveRun(Work& work, ClipTransferBatch& batch, const Run& run) const {
    ClipTransferMove move;
    move.sources.push_back(work.liveName(run.source));
    move.range = {run.start, run.end};
    auto moving = batch.move(std::move(move), work.liveName(run.target));
    co_return co_await std::move(moving);
}

void ApplyMovementsStep::settle(Work& work, const std::vector<const Run*>& sent,
                                const std::vector<ClipTransferBatch::Outcome>& outcomes) {
    for (const auto& [number, result] : outcomes) {
        const auto& run = *sent.at(number);
        if (result.succeeded()) {
            work.moved += static_cast<std::int64_t>(run.moves.size());
            continue;
        }
        Log::ptsl().error("[Movements] Could not move " + std::to_string(run.moves.size()) + " clip(s) from " +
                          run.source + " to " + run.target + ": " + failureText(result));
        work.fail(run, result.lost);
    }
}

} // namespace kadro
