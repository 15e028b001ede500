#pragma once
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/Resumer.h"

#include <asio/awaitable.hpp>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

namespace norvi::editor {

// A counting gate for decodes, an actor on its own strand: `acquire` waits in strict arrival order
// until a permit is free, without holding a thread. Cancelling a waiter does not wake it; every
// acquire is paired with one `release`. Always held by a shared pointer.
class TrackDecodeGate : public std::enable_shared_from_this<TrackDecodeGate> {
public:
    TrackDecodeGate(kadro::Executor background, std::int64_t maximumConcurrentDecodes);
    TrackDecodeGate(const TrackDecodeGate&) = delete;
    TrackDecodeGate& operator=(const TrackDecodeGate&) = delete;

    asio::awaitable<void> acquire();
    // Hands the permit to the longest waiter, or returns it. Callable from any thread.
    void release();

    // A reading of the free permits (they change on the gate's strand).
    std::int64_t availablePermits() const noexcept { return available_; }
    std::int64_t waiterCount() const noexcept { return waiting_; }

private:
    asio::awaitable<void> enter(); // on the strand

    kadro::Strand strand_;
    std::atomic<std::int64_t> available_;
    std::atomic<std::int64_t> waiting_{0};
    std::deque<kadro::Resumer<void>> waiters_; // touched on the strand only
};

} // namespace norvi::editor
