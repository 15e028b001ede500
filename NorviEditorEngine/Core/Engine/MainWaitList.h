#pragma once
#include "KadroShared/Core/Async/Resumer.h"
#include "KadroShared/Core/Async/SuspendWith.h"

#include <asio/awaitable.hpp>
#include <functional>
#include <utility>
#include <vector>

namespace norvi::editor {

// Coroutines of one serial executor waiting for the same event. A waiter's cancellation runs
// `onCancel` (if any) and keeps it waiting: what it waits for still happens.
class MainWaitList {
public:
    asio::awaitable<void> wait(std::function<void()> onCancel = nullptr) {
        auto park = [this](kadro::Resumer<void> resumer) { waiters_.push_back(std::move(resumer)); };
        auto cancelled = [onCancel = std::move(onCancel)](const kadro::Resumer<void>&) {
            if (onCancel) onCancel();
        };
        return kadro::suspendWith<void>(std::move(park), std::move(cancelled));
    }

    void resumeAll() {
        for (const auto& waiter : std::exchange(waiters_, {}))
            waiter.value();
    }

private:
    std::vector<kadro::Resumer<void>> waiters_;
};

} // namespace norvi::editor
