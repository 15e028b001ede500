/*
 * Spreads the cost of reading the session over many moves. A move whose calls all answer is parked
 * in waiting_ and gets its result from a later confirm, while one that failed settles at once. The
 * transfers share text_ by reference, so text_ must stay in place while any of them is alive. The
 * owner has to call confirm after the last move, or the parked moves never get an outcome.
 */
#include "KadroApp/Pipeline/Gestures/ClipTransferBatch.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include <algorithm>

namespace kadro {

ClipTransferBatch::ClipTransferBatch(ProToolsSessionControlling& session, ClipTransferOptions options,
                                     SessionText before)
    : session_(session), options_(options), text_(std::move(before)) {}

asio::awaitable<std::vector<ClipTransferBatch::Outcome>>
ClipTransferBatch::move(ClipTransferMove move, std::string destination,
                        ClipTransferOfOneMove::StopCheck stopBeforeCut) {
    auto moving = this->move(std::move(move), std::vector{std::move(destination)}, std::move(stopBeforeCut));
    co_return co_await std::move(moving);
}

asio::awaitable<std::vector<ClipTransferBatch::Outcome>>
ClipTransferBatch::move(ClipTransferMove move, std::vector<std::string> destinations,
                        ClipTransferOfOneMove::StopCheck stopBeforeCut) {
    // Counted even for a move that turns out empty or abandoned, so numbers follow the order of
    // the calls.
    const auto number = next_++;
    abandonedLast_ = false;
    std::vector<Outcome> settled;
    // Ranges that merely meet count as touching: after a paste onto 1000 to 2000, a move of 2000
    // to 3000 on that track forces a confirmation first.
    const bool touchesWaiting = std::any_of(waiting_.begin(), waiting_.end(), [&](const Waiting& w) {
        return w.transfer.touches(move, destinations);
    });
    // The moves waiting there are confirmed first; what they changed is in the fresh text then.
    if (touchesWaiting) settled = co_await confirm();
    // Built only after that confirmation, because the constructor takes its clips and the
    // destination's earlier rows from text_.
    ClipTransferOfOneMove transfer(session_, options_, std::move(move), std::move(destinations), text_, true,
                                   std::move(stopBeforeCut));
    Outcome own{number, {}};
    if (transfer.empty()) {
        settled.push_back(std::move(own));
        co_return settled;
    }
    // Dropped before the first call is sent, and not for an empty move, which changes nothing.
    // Only a successful read in confirm sets it again.
    fresh_ = false;
    const bool waits = co_await transfer.run(own.result);
    abandonedLast_ = transfer.abandoned();
    if (abandonedLast_) co_return settled;
    // When the move waits, its own result is still blank and is left out; confirm builds the real
    // one.
    if (waits)
        waiting_.push_back({number, std::move(transfer)});
    else
        settled.push_back(std::move(own));
    co_return settled;
}

asio::awaitable<std::vector<ClipTransferBatch::Outcome>> ClipTransferBatch::confirm() {
    std::vector<Outcome> settled;
    if (waiting_.empty()) co_return settled;
    // A dialog a paste raised is answered once for all the moves.
    co_await session_.dismissAutomationMismatch();
    std::exception_ptr readFailure;
    try {
        const auto report = co_await session_.sessionReport();
        text_ = norvi::protools::SessionTextParser::parse(report);
        fresh_ = true;
    } catch (...) {
        // Leaves waiting_ untouched, so a cancelled read settles none of the moves.
        if (isAbortFailure(std::current_exception())) throw;
        readFailure = std::current_exception();
    }
    // After a failed read every waiting move still gets an outcome, with its clips listed as
    // unconfirmed.
    for (auto& w : waiting_) {
        Outcome outcome{w.move, {}};
        if (readFailure)
            w.transfer.unconfirmed(outcome.result, readFailure);
        else
            w.transfer.confirm(text_, outcome.result);
        settled.push_back(std::move(outcome));
    }
    waiting_.clear();
    co_return settled;
}

} // namespace kadro
