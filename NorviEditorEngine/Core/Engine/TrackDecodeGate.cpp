#include "NorviEditorEngine/Core/Engine/TrackDecodeGate.h"

#include "KadroShared/Core/Async/SuspendWith.h"

#include <asio/post.hpp>

namespace norvi::editor {

TrackDecodeGate::TrackDecodeGate(kadro::Executor background, std::int64_t maximumConcurrentDecodes)
    : strand_(asio::make_strand(background)), available_(maximumConcurrentDecodes) {}

asio::awaitable<void> TrackDecodeGate::acquire() {
    auto park = [self = shared_from_this()](kadro::Resumer<void> resumer) {
        asio::post(self->strand_, [self, resumer] { self->enter(resumer); });
    };
    auto stayInLine = [](const kadro::Resumer<void>&) {};
    return kadro::suspendWith<void>(std::move(park), std::move(stayInLine)); // not a coroutine itself
}

void TrackDecodeGate::enter(const kadro::Resumer<void>& waiter) {
    if (available_ > 0) {
        --available_;
        waiter.value();
        return;
    }
    waiters_.push_back(waiter);
    ++waiting_;
}

void TrackDecodeGate::release() {
    asio::post(strand_, [self = shared_from_this(), this] {
        if (waiters_.empty()) {
            ++available_;
            return;
        }
        auto first = waiters_.front();
        waiters_.pop_front();
        --waiting_;
        first.value();
    });
}

} // namespace norvi::editor
