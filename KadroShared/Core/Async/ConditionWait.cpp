/*
 * Polls an asynchronous condition until it holds or a deadline, fixed once at the start, has
 * passed. until() hands poll() its own copy of the wait, and poll() alternates check() with sleeps
 * on the clock.
 */
#include "KadroShared/Core/Async/ConditionWait.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>
#include <asio/error.hpp>
#include <asio/this_coro.hpp>
#include <system_error>

namespace kadro {

namespace {

// The condition's answer; a condition cut short by the wait's cancellation counts as not holding.
asio::awaitable<bool> check(const ConditionWait::Condition& condition) {
    std::exception_ptr failure;
    try {
        co_return co_await condition();
    } catch (const std::system_error& e) {
        if (e.code() != asio::error::operation_aborted) throw;
        // co_await is not allowed inside a handler, so the error is kept and judged below: without
        // a cancellation of this wait, it goes to the caller.
        failure = std::current_exception();
    }
    if (isCancelled(co_await asio::this_coro::cancellation_state)) co_return false;
    std::rethrow_exception(failure);
}

// The start plus the time-out, held at the clock's end instead of overflowing.
Duration deadlineOf(const ConditionWait& wait) {
    const Duration start = wait.clock->now();
    return Duration(saturatingAdd(start.count(), wait.timeout.count()));
}

asio::awaitable<bool> poll(ConditionWait wait, ConditionWait::Condition condition) {
    const Duration deadline = deadlineOf(wait);
    if (isCancelled(co_await asio::this_coro::cancellation_state)) co_return false;
    for (;;) {
        if (co_await check(condition)) co_return true;
        const Duration now = wait.clock->now();
        // Tested after the check: with timeout 10 and interval 4, an instant condition is checked
        // at 0, 4, 8 and 10.
        if (now >= deadline) co_return false;
        co_await wait.clock->sleep(std::min(wait.interval, deadline - now));
        // A cancelled sleep ends early without an error, so cancellation must be asked for here.
        if (isCancelled(co_await asio::this_coro::cancellation_state)) co_return false;
    }
}

} // namespace

asio::awaitable<bool> ConditionWait::until(Condition condition) const {
    return cooperative(poll(*this, std::move(condition)));
}

} // namespace kadro
