#pragma once
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"
#include "NorviQuillonKit/QuillonWire/PanelProgress.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <asio/awaitable.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace quillon {

// The client's table of requests in flight on one socket: hands out ids, routes each answer frame
// to its request, checks progress, times requests out, and hands each outcome to its one waiter.
// An actor: its state is touched only on its strand. It never touches the socket.
//
// Per id: absent -> open (begin) -> waiting (waitForResult) or recorded (an answer arrived while
// nobody waited) -> absent. An answer recorded for nobody is kept until collected or timed out.
// A time-out with nobody waiting and nothing recorded leaves the id marked expired, so a waiter
// that comes later still learns of the time-out; the mark goes with that waiter, cancel or
// tearDown. A cancel with nobody waiting leaves no trace.
class PanelRequestRegistry : public std::enable_shared_from_this<PanelRequestRegistry> {
public:
    using ProgressHandler = std::function<void(const PanelProgress&)>;

    // `maximumPending` must be at least 1. Timers sleep on `clock` (the continuous clock in production).
    static std::shared_ptr<PanelRequestRegistry>
    make(kadro::Executor executor, std::shared_ptr<kadro::Clock> clock, int maximumPending);
    ~PanelRequestRegistry();

    // Entries, recorded-but-uncollected ones included.
    asio::awaitable<int> pendingCount();

    // Registers a request and starts its timer. Fails with capacityExceeded or requestIDExhausted.
    asio::awaitable<std::uint64_t> begin(kadro::Duration timeout);

    // The result frame's payload, or the request's error. Cancelling the waiting coroutine does not
    // end the wait: a request ends by an answer, its timer, cancel or tearDown.
    asio::awaitable<Bytes> waitForResult(std::uint64_t id);

    // Where accepted progress goes; called on the registry's strand, so it must return quickly.
    asio::awaitable<void> attachProgress(ProgressHandler handler, std::uint64_t id);

    // Routes one answer frame. Never fails; frames for unknown ids are ignored.
    asio::awaitable<void> receive(PanelFrame frame);

    // Ends the request locally with `cancelled`; true when it was registered with no recorded outcome.
    // Forgets an expired id.
    asio::awaitable<bool> cancel(std::uint64_t id);

    // Ends every request and forgets expired ids; waiters get `error`. The registry stays usable;
    // ids keep counting.
    asio::awaitable<void> tearDown(QuillonWireError error);

    // Id allocation: the first id from `nextRequestID` (0 read as 1) that `inUse` refuses, counting
    // up and wrapping past the largest value to 1, never 0. Advances `nextRequestID` past it;
    // throws requestIDExhausted when every id is in use.
    static std::uint64_t allocateID(std::uint64_t& nextRequestID,
                                    const std::function<bool(std::uint64_t)>& inUse);

private:
    enum class Origin { response, local };
    using Terminal = std::variant<Bytes, QuillonWireError>;

    struct Request {
        kadro::TaskHandle timeout;
        std::uint64_t timerGeneration = 0;
        std::optional<kadro::OneShot<Bytes>::Promise> continuation;
        std::optional<Terminal> terminal;
        ProgressHandler progressHandler;
        std::optional<PanelProgress> lastProgress;
    };

    PanelRequestRegistry(kadro::Executor executor, std::shared_ptr<kadro::Clock> clock, int maximumPending);

    std::uint64_t beginNow(kadro::Duration timeout);
    std::variant<Bytes, kadro::OneShot<Bytes>::Future> collectOrWait(std::uint64_t id);
    void attachNow(ProgressHandler handler, std::uint64_t id);
    void receiveNow(const PanelFrame& frame);
    void receiveProgress(std::uint64_t id, Request& request, const PanelFrame& frame);
    bool finish(std::uint64_t id, Terminal terminal, Origin origin);
    bool cancelNow(std::uint64_t id);
    void tearDownNow(const QuillonWireError& error);
    void expire(std::uint64_t id, std::uint64_t generation);
    void remove(std::unordered_map<std::uint64_t, Request>::iterator it);
    static void resume(const kadro::OneShot<Bytes>::Promise& waiter, Terminal terminal);
    kadro::TaskHandle startTimer(std::uint64_t id, std::uint64_t generation, kadro::Duration timeout);

    kadro::Executor executor_;
    kadro::Strand strand_;
    std::shared_ptr<kadro::Clock> clock_;
    const int maximumPending_;
    std::uint64_t nextRequestID_ = 1;
    std::uint64_t timerGenerations_ = 0;
    std::unordered_map<std::uint64_t, Request> requests_;
    // Ids that timed out with nobody waiting and nothing recorded; not counted as pending.
    std::unordered_set<std::uint64_t> expired_;
    kadro::TaskGroup timers_;
};

} // namespace quillon
