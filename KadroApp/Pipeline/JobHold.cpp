#include "KadroApp/Pipeline/JobHold.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

asio::awaitable<void> JobHold::pass() const {
    if (!held_) co_return;
    Log::ptsl().info("[Import] Held before the next gesture while the user decides whether to stop");
    for (;;) {
        const auto state = co_await asio::this_coro::cancellation_state;
        if (!held_ || isCancelled(state)) break;
        auto sleeping = clock_->sleep(pollInterval);
        co_await std::move(sleeping);
    }
    auto ending = endIfCancelled();
    co_await std::move(ending);
    Log::ptsl().info("[Import] The hold is let go");
}

} // namespace kadro
