/*
 * Moves every public operation onto the strand, where a plain function does the work without
 * suspending, so no other operation sees the tables half changed. A request enters `requests_` in
 * beginNow together with a timer; an answer, that timer and cancel then all end it through finish,
 * which hands the outcome to a waiter, records it or drops the entry. collectOrWait is the other
 * half: it takes a recorded outcome or leaves the promise that finish will fulfil. tearDownNow
 * goes round finish and empties both tables at once.
 */
#include "NorviQuillonKit/QuillonWire/PanelRequestRegistry.h"

#include "NorviQuillonKit/QuillonWire/PanelCodec.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Isolated.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <stdexcept>

namespace quillon {

using Error = QuillonWireError;

namespace {
// Wraps from the largest value to 1, because 0 is never handed out as an id.
std::uint64_t after(std::uint64_t id) {
    return id == UINT64_MAX ? 1 : id + 1;
}

// A zero total is refused, and progress may stand still but not go back. After 3 of 10, both 3 of
// 10 and 4 of 12 pass, since the total may change; 2 of 10 and 13 of 12 do not.
bool isValidNext(const std::optional<PanelProgress>& last, const PanelProgress& p) {
    if (p.total == 0 || p.completed > p.total) return false;
    return !last || p.completed >= last->completed;
}
} // namespace

std::shared_ptr<PanelRequestRegistry> PanelRequestRegistry::make(kadro::Executor executor,
                                                                 std::shared_ptr<kadro::Clock> clock,
                                                                 int maximumPending) {
    // The constructor is private, so std::make_shared cannot reach it. Shared ownership is
    // required: the coroutines call shared_from_this and the timers weak_from_this.
    return std::shared_ptr<PanelRequestRegistry>(
        new PanelRequestRegistry(std::move(executor), std::move(clock), maximumPending));
}

PanelRequestRegistry::PanelRequestRegistry(kadro::Executor executor, std::shared_ptr<kadro::Clock> clock,
                                           int maximumPending)
    : executor_(executor), strand_(asio::make_strand(executor)), clock_(std::move(clock)),
      maximumPending_(maximumPending), timers_(executor) {
    // With a limit of 0 the capacity check in beginNow would refuse every request, as 0 >= 0
    // already holds.
    if (maximumPending < 1) throw std::logic_error("PanelRequestRegistry needs maximumPending of at least 1");
}

// Timers still running are cancelled with `timers_`; they hold the registry only weakly.
PanelRequestRegistry::~PanelRequestRegistry() = default;

asio::awaitable<int> PanelRequestRegistry::pendingCount() {
    // The strand work captures a plain `this`; `self` lives in the coroutine frame and keeps the
    // registry alive until that work is done. The other operations do the same.
    auto self = shared_from_this();
    auto count = [this] { return static_cast<int>(requests_.size()); };
    auto onStrand = kadro::isolated(strand_, std::move(count));
    co_return co_await std::move(onStrand);
}

asio::awaitable<std::uint64_t> PanelRequestRegistry::begin(kadro::Duration timeout) {
    auto self = shared_from_this();
    auto work = [this, timeout] { return beginNow(timeout); };
    auto onStrand = kadro::isolated(strand_, std::move(work));
    co_return co_await std::move(onStrand);
}

// Only the lookup runs on the strand. The wait itself runs on the caller's executor, which leaves
// the strand free for the answer or time-out that ends it.
asio::awaitable<Bytes> PanelRequestRegistry::waitForResult(std::uint64_t id) {
    auto self = shared_from_this();
    auto work = [this, id] { return collectOrWait(id); };
    auto onStrand = kadro::isolated(strand_, std::move(work));
    auto outcome = co_await std::move(onStrand);
    if (auto* bytes = std::get_if<Bytes>(&outcome)) co_return std::move(*bytes);
    // Wait on our own, shielded from the caller's cancellation.
    auto waiter = std::get<kadro::OneShot<Bytes>::Future>(outcome);
    auto executor = co_await asio::this_coro::executor;
    auto shielded = asio::bind_cancellation_slot(asio::cancellation_slot(), asio::use_awaitable);
    Bytes result = co_await asio::co_spawn(executor, waiter.wait(), shielded);
    co_return result;
}

asio::awaitable<void> PanelRequestRegistry::attachProgress(ProgressHandler handler, std::uint64_t id) {
    auto self = shared_from_this();
    // Capturing `handler` by reference is enough: it is a parameter held in this coroutine's
    // frame, which outlives the awaited work.
    auto work = [this, id, &handler] { attachNow(std::move(handler), id); };
    auto onStrand = kadro::isolated(strand_, std::move(work));
    co_await std::move(onStrand);
}

asio::awaitable<void> PanelRequestRegistry::receive(PanelFrame frame) {
    auto self = shared_from_this();
    auto work = [this, frame = std::move(frame)] { receiveNow(frame); };
    auto onStrand = kadro::isolated(strand_, std::move(work));
    co_await std::move(onStrand);
}

asio::awaitable<bool> PanelRequestRegistry::cancel(std::uint64_t id) {
    auto self = shared_from_this();
    auto work = [this, id] { return cancelNow(id); };
    auto onStrand = kadro::isolated(strand_, std::move(work));
    co_return co_await std::move(onStrand);
}

asio::awaitable<void> PanelRequestRegistry::tearDown(QuillonWireError error) {
    auto self = shared_from_this();
    auto work = [this, error = std::move(error)] { tearDownNow(error); };
    auto onStrand = kadro::isolated(strand_, std::move(work));
    co_await std::move(onStrand);
}

std::uint64_t PanelRequestRegistry::beginNow(kadro::Duration timeout) {
    // Recorded answers that nobody collected use up capacity too, while ids in `expired_` do not.
    // The check comes before allocation, so a refused request uses up no id.
    if (requests_.size() >= static_cast<std::size_t>(maximumPending_)) throw Error::capacityExceeded();
    // An expired id counts as in use, or the mark left for a late waiter of the old request would
    // be taken for the new one.
    const std::uint64_t candidate =
        allocateID(nextRequestID_,
                   [this](std::uint64_t id) { return requests_.contains(id) || expired_.contains(id); });
    // Ids can come round again after wrapping, but the generation goes up with every request, so
    // an old timer can be told from the one that belongs to the present entry.
    const std::uint64_t generation = ++timerGenerations_;
    requests_[candidate].timerGeneration = generation;
    // A time-out of zero can expire the request inside startTimer: look the entry up again.
    auto timer = startTimer(candidate, generation, timeout);
    if (auto it = requests_.find(candidate); it != requests_.end()) it->second.timeout = std::move(timer);
    return candidate;
}

std::uint64_t PanelRequestRegistry::allocateID(std::uint64_t& nextRequestID,
                                               const std::function<bool(std::uint64_t)>& inUse) {
    // With the counter at the largest value and that id in use, the loop moves to 1; if 1 is free
    // it is returned and the counter is left at 2.
    std::uint64_t candidate = nextRequestID == 0 ? 1 : nextRequestID;
    const std::uint64_t start = candidate;
    while (true) {
        nextRequestID = after(candidate);
        if (!inUse(candidate)) return candidate;
        candidate = nextRequestID;
        // Back at the first candidate, every id from 1 to the largest value has been tried once.
        if (candidate == start) throw Error::requestIDExhausted();
    }
}

// The time-out fires whether or not anyone waits, so it is a child of `timers_` sleeping on the
// clock rather than a time-out around the wait.
kadro::TaskHandle PanelRequestRegistry::startTimer(std::uint64_t id, std::uint64_t generation,
                                                   kadro::Duration timeout) {
    // Everything is passed as a parameter rather than captured: parameters are kept in the
    // coroutine frame, while the lambda object is gone before the coroutine ends. The weak pointer
    // lets the registry be destroyed while the timer sleeps.
    auto body = [](std::weak_ptr<PanelRequestRegistry> weak, std::shared_ptr<kadro::Clock> clock,
                   std::uint64_t id, std::uint64_t generation,
                   kadro::Duration timeout) -> asio::awaitable<void> {
        co_await clock->sleep(timeout);
        if (kadro::isCancelled(co_await asio::this_coro::cancellation_state)) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        // The raw pointer is good for as long as `self`, which stays in this frame until the
        // strand work has finished.
        auto work = [registry = self.get(), id, generation] { registry->expire(id, generation); };
        auto onStrand = kadro::isolated(self->strand_, std::move(work));
        co_await std::move(onStrand);
    };
    return timers_.spawn(body(weak_from_this(), clock_, id, generation, timeout), "panel request timer");
}

void PanelRequestRegistry::expire(std::uint64_t id, std::uint64_t generation) {
    auto it = requests_.find(id);
    // A timer that lost the race with its entry's removal finds another generation or nothing.
    if (it == requests_.end() || it->second.timerGeneration != generation) return;
    // Read before finish, which erases the entry and leaves `it` dangling. With a waiter the error
    // is delivered directly, and a recorded answer is simply dropped, so neither case leaves an
    // expired mark.
    const bool unanswered = !it->second.terminal && !it->second.continuation;
    finish(id, Error::timedOut(id), Origin::local);
    if (unanswered) expired_.insert(id);
}

bool PanelRequestRegistry::cancelNow(std::uint64_t id) {
    // An expired id has no entry in `requests_`, so after its mark is cleared finish finds nothing
    // and the result is false.
    expired_.erase(id);
    return finish(id, Error::cancelled(id), Origin::local);
}

std::variant<Bytes, kadro::OneShot<Bytes>::Future> PanelRequestRegistry::collectOrWait(std::uint64_t id) {
    // Checked first, because an expired id has no entry and would otherwise be reported as an
    // unexpected response. Erasing the mark means that the time-out is told once.
    if (expired_.erase(id) > 0) throw Error::timedOut(id);
    auto it = requests_.find(id);
    if (it == requests_.end()) throw Error::unexpectedResponse(id, PanelOpcode::result.rawValue);
    Request& request = it->second;
    if (request.terminal) {
        // Moved out before remove destroys the entry. An outcome can be collected once; a second
        // wait for the same id fails with unexpectedResponse.
        Terminal terminal = std::move(*request.terminal);
        remove(it);
        if (auto* error = std::get_if<Error>(&terminal)) throw *error;
        return std::get<Bytes>(std::move(terminal));
    }
    // The second waiter is the one that fails; the first keeps its promise and still gets the
    // outcome.
    if (request.continuation) throw Error::duplicateTerminal(id);
    auto [promise, future] = kadro::OneShot<Bytes>::make();
    request.continuation.emplace(std::move(promise));
    return std::move(future);
}

// A request takes one handler, and only while it has no recorded outcome. Progress that arrived
// earlier was checked and remembered but is not replayed to the handler.
void PanelRequestRegistry::attachNow(ProgressHandler handler, std::uint64_t id) {
    auto it = requests_.find(id);
    if (it == requests_.end() || it->second.terminal)
        throw Error::unexpectedResponse(id, PanelOpcode::progress.rawValue);
    if (it->second.progressHandler) throw Error::progressHandlerAlreadyAttached(id);
    it->second.progressHandler = std::move(handler);
}

void PanelRequestRegistry::receiveNow(const PanelFrame& frame) {
    const std::uint64_t id = frame.requestId;
    auto it = requests_.find(id);
    // Late answers end up here, for instance one that arrives after its request timed out or was
    // cancelled.
    if (it == requests_.end()) return;
    const std::uint8_t op = frame.opcode.rawValue;
    const bool isError = frame.flags.contains(PanelFrameFlags::isError);
    if (frame.opcode == PanelOpcode::progress) {
        receiveProgress(id, it->second, frame);
    } else if (frame.opcode == PanelOpcode::result) {
        if (isError)
            finish(id, Error::malformedResponse(id, op), Origin::response);
        else
            finish(id, frame.payload, Origin::response);
    } else if (frame.opcode == PanelOpcode::error) {
        std::optional<PanelErrorFrame> body;
        // The body is decoded only when both flags are set. A missing flag or a failed decode
        // leaves `body` empty, and the request then ends as malformedResponse instead of remote.
        if (isError && frame.flags.contains(PanelFrameFlags::payloadPlist)) {
            try {
                body = PanelCodec::decode<PanelErrorFrame>(frame.payload);
            } catch (const QuillonWireError&) {
            }
        }
        finish(id, body ? Error::remote(id, *body) : Error::malformedResponse(id, op), Origin::response);
    } else {
        // Any other opcode that names an open request also ends it, so its waiter is not left
        // until the time-out.
        finish(id, Error::unexpectedResponse(id, op), Origin::response);
    }
}

// Accepted progress leaves the request open and does not restart its timer. A bad progress frame
// ends the request, and finish may then erase the entry behind `request`, so each such path
// returns at once.
void PanelRequestRegistry::receiveProgress(std::uint64_t id, Request& request, const PanelFrame& frame) {
    if (request.terminal) return;
    const auto malformed = Error::malformedResponse(id, PanelOpcode::progress.rawValue);
    if (!frame.flags.contains(PanelFrameFlags::payloadPlist) ||
        frame.flags.contains(PanelFrameFlags::isError)) {
        finish(id, malformed, Origin::response);
        return;
    }
    std::optional<PanelProgress> progress;
    try {
        progress = PanelCodec::decode<PanelProgress>(frame.payload);
    } catch (const QuillonWireError&) {
    }
    if (!progress || !isValidNext(request.lastProgress, *progress)) {
        finish(id, malformed, Origin::response);
        return;
    }
    request.lastProgress = *progress;
    if (request.progressHandler) request.progressHandler(*progress);
}

// Returns true only when this call decided the outcome. With a waiter, the entry goes and the
// waiter is resumed; with none, a response is recorded and a local end just removes the entry.
bool PanelRequestRegistry::finish(std::uint64_t id, Terminal terminal, Origin origin) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return false;
    Request& request = it->second;
    if (request.terminal) {
        // The first recorded outcome stands against later responses, but a time-out or cancel
        // discards it.
        if (origin == Origin::local) remove(it);
        return false;
    }
    if (request.continuation) {
        // The promise is moved out first because remove destroys the request that holds it.
        auto waiter = std::move(*request.continuation);
        remove(it);
        resume(waiter, std::move(terminal));
    } else if (origin == Origin::response) {
        // The timer is left running, so an answer that nobody collects is removed when the
        // time-out fires.
        request.terminal = std::move(terminal);
    } else {
        remove(it);
    }
    return true;
}

void PanelRequestRegistry::tearDownNow(const QuillonWireError& error) {
    // Waiters are gathered and both tables emptied before anyone is resumed, so code that runs on
    // resumption finds no trace of the old requests. Answers already recorded are dropped with the
    // rest.
    std::vector<kadro::OneShot<Bytes>::Promise> waiters;
    for (auto& [id, request] : requests_) {
        request.timeout.cancel();
        if (request.continuation && !request.terminal) waiters.push_back(std::move(*request.continuation));
    }
    requests_.clear();
    expired_.clear();
    for (auto& waiter : waiters)
        resume(waiter, error);
}

// Invalidates `it` and every reference into the entry. If the timer has already passed its sleep,
// the check in expire makes its late call harmless.
void PanelRequestRegistry::remove(std::unordered_map<std::uint64_t, Request>::iterator it) {
    it->second.timeout.cancel();
    requests_.erase(it);
}

void PanelRequestRegistry::resume(const kadro::OneShot<Bytes>::Promise& waiter, Terminal terminal) {
    if (auto* error = std::get_if<Error>(&terminal))
        waiter.fail(std::make_exception_ptr(*error));
    else
        waiter.resume(std::get<Bytes>(std::move(terminal)));
}

} // namespace quillon
