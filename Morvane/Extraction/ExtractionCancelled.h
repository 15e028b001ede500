#pragma once
// How extraction work ends when its caller cancels it: with the error Asio gives an aborted operation,
// so cancellation reads the same from a tool run, a semaphore wait and a copy on the worker pool.
#include "KadroShared/Core/Async/CancelToken.h"

#include <asio/awaitable.hpp>
#include <asio/error.hpp>
#include <asio/this_coro.hpp>
#include <exception>
#include <system_error>

namespace morvane {

[[noreturn]] inline void throwCancelled() {
    throw std::system_error(asio::error::operation_aborted, "extraction cancelled");
}

inline void throwIfCancelled(const kadro::CancelToken& token) {
    if (token.isCancelled()) throwCancelled();
}

// Throws when the awaiting coroutine has been cancelled.
inline asio::awaitable<void> throwIfCancelled() {
    const bool cancelled = kadro::isCancelled(co_await asio::this_coro::cancellation_state);
    if (cancelled) throwCancelled();
}

inline bool isCancellation(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::system_error& e) {
        return e.code() == asio::error::operation_aborted;
    } catch (...) {
    }
    return false;
}

} // namespace morvane
