#pragma once
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <asio/awaitable.hpp>
#include <cstddef>
#include <memory>
#include <string>

namespace kadro {

// Tasks whose end can be awaited: a daemon's connections, a connection's requests, a job's steps.
// Children run as `spawn`ed tasks (cooperative cancellation, escaping errors logged). Whoever owns
// what the children use cancels them and awaits `join()` before destroying it:
//     group.cancelAll();
//     co_await group.join();
// Destroying the group cancels the children still running but cannot wait for them.
class TaskGroup {
public:
    explicit TaskGroup(Executor executor);
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;
    ~TaskGroup();

    // Starts `body` as a child on a strand of the group's executor. After `cancelAll`, a new child is
    // cancelled at once.
    TaskHandle spawn(asio::awaitable<void> body, std::string what);

    // Asks every running child to stop, and every later one. Thread-safe.
    void cancelAll();

    // Ends when no child is running, children started meanwhile included. Cancelling the awaiting
    // coroutine cancels the children and still waits for their end.
    asio::awaitable<void> join();

    // Children still running.
    std::size_t size() const;

private:
    struct State;
    struct ChildEnd;
    static asio::awaitable<void> runChild(asio::awaitable<void> body, ChildEnd end);

    Executor executor_;
    std::shared_ptr<State> state_;
};

} // namespace kadro
