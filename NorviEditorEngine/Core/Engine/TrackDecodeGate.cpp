/*
 * Limits how many decodes run at once by counting permits on a strand. A caller takes a free
 * permit or parks a resumer in a queue, and a release wakes the front one.
 */
#include "NorviEditorEngine/Core/Engine/TrackDecodeGate.h"

#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/SuspendWith.h"

#include <asio/post.hpp>

namespace norvi::editor {

TrackDecodeGate::TrackDecodeGate(kadro::Executor background, std::int64_t maximumConcurrentDecodes)
    : strand_(asio::make_strand(background)), available_(maximumConcurrentDecodes) {}

asio::awaitable<void> TrackDecodeGate::acquire() {
    // Keeps the gate alive while the caller is suspended.
    auto self = shared_from_this();
    co_await kadro::isolated(strand_, self->enter());
}

asio::awaitable<void> TrackDecodeGate::enter() {
    if (available_ > 0) {
        --available_;
        co_return;
    }
    ++waiting_;
    auto park = [this](kadro::Resumer<void> waiter) { waiters_.push_back(std::move(waiter)); };
    auto stayInLine = [](const kadro::Resumer<void>&) {};
    co_await kadro::suspendWith<void>(std::move(park), std::move(stayInLine));
}

void TrackDecodeGate::release() {
    asio::post(strand_, [self = shared_from_this(), this] {
        if (waiters_.empty()) {
            ++available_;
            return;
        }
        // The permit passes straight to the waiter without raising the free count, so a newcomer
        // cannot overtake the queue.
        auto first = waiters_.front();
        waiters_.pop_front();
        --waiting_;
        first.value();
    });
}

} // namespace norvi::editor
