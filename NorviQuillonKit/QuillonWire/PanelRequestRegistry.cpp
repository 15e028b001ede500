#include "NorviQuillonKit/QuillonWire/PanelRequestRegistry.h"

#include "NorviQuillonKit/QuillonWire/PanelCodec.h"

#include "KadroShared/Core/Async/CancelToken.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/bind_executor.hpp>
#include <asio/co_spawn.hpp>
#include <asio/dispatch.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <stdexcept>

namespace quillon {

using Error = PanelRequestRegistryError;

namespace {
std::uint64_t after(std::uint64_t id) {
    return id == UINT64_MAX ? 1 : id + 1;
}

bool isValidNext(const std::optional<PanelProgress>& last, const PanelProgress& p) {
    if (p.total == 0 || p.completed > p.total) return false;
    return !last || p.completed >= last->completed;
}
} // namespace

std::shared_ptr<PanelRequestRegistry> PanelRequestRegistry::make(kadro::Executor executor,
                                                                 std::shared_ptr<kadro::Clock> clock,
                                                                 int maximumPending) {
    return std::shared_ptr<PanelRequestRegistry>(
        new PanelRequestRegistry(std::move(executor), std::move(clock), maximumPending));
}

PanelRequestRegistry::PanelRequestRegistry(kadro::Executor executor, std::shared_ptr<kadro::Clock> clock,
                                           int maximumPending)
    : executor_(executor), strand_(asio::make_strand(executor)), clock_(std::move(clock)),
      maximumPending_(maximumPending) {
    if (maximumPending < 1) throw std::logic_error("PanelRequestRegistry needs maximumPending of at least 1");
}

PanelRequestRegistry::~PanelRequestRegistry() {
    for (auto& [id, request] : requests_)
        request.timeout.cancel();
}

// Runs `f` on the strand; the caller then resumes on its own executor. `f` is the caller's named
// local: temporaries inside a co_await expression are not safe with this compiler.
template <class F> auto PanelRequestRegistry::onStrand(F& f) -> asio::awaitable<decltype(f())> {
    auto caller = co_await asio::this_coro::executor;
    co_await asio::dispatch(asio::bind_executor(strand_, asio::use_awaitable));
    using R = decltype(f());
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> result;
    try {
        if constexpr (std::is_void_v<R>)
            f(), result.emplace(true);
        else
            result.emplace(f());
    } catch (...) {
        failure = std::current_exception();
    }
    co_await asio::dispatch(asio::bind_executor(caller, asio::use_awaitable));
    if (failure) std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<R>) co_return std::move(*result);
}

asio::awaitable<int> PanelRequestRegistry::pendingCount() {
    auto self = shared_from_this();
    auto count = [this] { return static_cast<int>(requests_.size()); };
    co_return co_await onStrand(count);
}

asio::awaitable<std::uint64_t> PanelRequestRegistry::begin(kadro::Duration timeout) {
    auto self = shared_from_this();
    auto work = [this, timeout] { return beginNow(timeout); };
    co_return co_await onStrand(work);
}

asio::awaitable<Bytes> PanelRequestRegistry::waitForResult(std::uint64_t id) {
    auto self = shared_from_this();
    auto work = [this, id] { return collectOrWait(id); };
    auto outcome = co_await onStrand(work);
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
    auto work = [this, id, &handler] { attachNow(std::move(handler), id); };
    co_await onStrand(work);
}

asio::awaitable<void> PanelRequestRegistry::receive(PanelFrame frame) {
    auto self = shared_from_this();
    auto work = [this, &frame] { receiveNow(frame); };
    co_await onStrand(work);
}

asio::awaitable<bool> PanelRequestRegistry::cancel(std::uint64_t id) {
    auto self = shared_from_this();
    auto work = [this, id] { return finish(id, Error::cancelled(id), Origin::local); };
    co_return co_await onStrand(work);
}

asio::awaitable<void> PanelRequestRegistry::tearDown(PanelRequestRegistryError error) {
    auto self = shared_from_this();
    auto work = [this, &error] { tearDownNow(error); };
    co_await onStrand(work);
}

std::uint64_t PanelRequestRegistry::beginNow(kadro::Duration timeout) {
    if (requests_.size() >= static_cast<std::size_t>(maximumPending_)) throw Error::capacityExceeded();
    const std::uint64_t candidate =
        allocateID(nextRequestID_, [this](std::uint64_t id) { return requests_.contains(id); });
    const std::uint64_t generation = ++timerGenerations_;
    Request& request = requests_[candidate];
    request.timerGeneration = generation;
    request.timeout = startTimer(candidate, generation, timeout);
    return candidate;
}

std::uint64_t PanelRequestRegistry::allocateID(std::uint64_t& nextRequestID,
                                               const std::function<bool(std::uint64_t)>& inUse) {
    std::uint64_t candidate = nextRequestID == 0 ? 1 : nextRequestID;
    const std::uint64_t start = candidate;
    while (true) {
        nextRequestID = after(candidate);
        if (!inUse(candidate)) return candidate;
        candidate = nextRequestID;
        if (candidate == start) throw Error::requestIDExhausted();
    }
}

kadro::TaskHandle PanelRequestRegistry::startTimer(std::uint64_t id, std::uint64_t generation,
                                                   kadro::Duration timeout) {
    std::weak_ptr<PanelRequestRegistry> weak = weak_from_this();
    auto body = [](std::weak_ptr<PanelRequestRegistry> weak, std::shared_ptr<kadro::Clock> clock,
                   std::uint64_t id, std::uint64_t generation,
                   kadro::Duration timeout) -> asio::awaitable<void> {
        // Never run inline inside begin: the timer starts once the current call has returned.
        auto executor = co_await asio::this_coro::executor;
        co_await asio::post(executor, asio::use_awaitable);
        co_await clock->sleep(timeout);
        if (kadro::isCancelled(co_await asio::this_coro::cancellation_state)) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        auto work = [&self, id, generation] { self->expire(id, generation); };
        co_await self->onStrand(work);
    };
    return kadro::spawn(executor_, body(std::move(weak), clock_, id, generation, timeout),
                        "panel request timer");
}

void PanelRequestRegistry::expire(std::uint64_t id, std::uint64_t generation) {
    auto it = requests_.find(id);
    // A timer that lost the race with its entry's removal finds another generation or nothing.
    if (it == requests_.end() || it->second.timerGeneration != generation) return;
    finish(id, Error::timedOut(id), Origin::local);
}

std::variant<Bytes, kadro::OneShot<Bytes>::Future> PanelRequestRegistry::collectOrWait(std::uint64_t id) {
    auto it = requests_.find(id);
    if (it == requests_.end()) throw Error::unexpectedResponse(id, PanelOpcode::result.rawValue);
    Request& request = it->second;
    if (request.terminal) {
        Terminal terminal = std::move(*request.terminal);
        remove(it);
        if (auto* error = std::get_if<Error>(&terminal)) throw *error;
        return std::get<Bytes>(std::move(terminal));
    }
    if (request.continuation) throw Error::duplicateTerminal(id);
    auto [promise, future] = kadro::OneShot<Bytes>::make();
    request.continuation.emplace(std::move(promise));
    return std::move(future);
}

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
        if (isError && frame.flags.contains(PanelFrameFlags::payloadPlist)) {
            try {
                body = PanelCodec::decode<PanelErrorFrame>(frame.payload);
            } catch (const PanelCodecError&) {
            }
        }
        finish(id, body ? Error::remote(id, *body) : Error::malformedResponse(id, op), Origin::response);
    } else {
        finish(id, Error::unexpectedResponse(id, op), Origin::response);
    }
}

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
    } catch (const PanelCodecError&) {
    }
    if (!progress || !isValidNext(request.lastProgress, *progress)) {
        finish(id, malformed, Origin::response);
        return;
    }
    request.lastProgress = *progress;
    if (request.progressHandler) request.progressHandler(*progress);
}

bool PanelRequestRegistry::finish(std::uint64_t id, Terminal terminal, Origin origin) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return false;
    Request& request = it->second;
    if (request.terminal) {
        if (origin == Origin::local) remove(it);
        return false;
    }
    if (request.continuation) {
        auto waiter = std::move(*request.continuation);
        remove(it);
        resume(waiter, std::move(terminal));
    } else if (origin == Origin::response) {
        request.terminal = std::move(terminal);
    } else {
        remove(it);
    }
    return true;
}

void PanelRequestRegistry::tearDownNow(const PanelRequestRegistryError& error) {
    std::vector<kadro::OneShot<Bytes>::Promise> waiters;
    for (auto& [id, request] : requests_) {
        request.timeout.cancel();
        if (request.continuation && !request.terminal) waiters.push_back(std::move(*request.continuation));
    }
    requests_.clear();
    for (auto& waiter : waiters)
        resume(waiter, error);
}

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
