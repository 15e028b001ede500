#pragma once
// A coroutine that hands back a value it already has. The value lives in the coroutine's own frame, so a
// lambda may return `ready(captured)` without its closure having to outlive the coroutine.
#include <asio/awaitable.hpp>

namespace kadro {

template <class T> asio::awaitable<T> ready(T value) {
    co_return value;
}

} // namespace kadro
