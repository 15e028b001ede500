#pragma once
#include <asio/awaitable.hpp>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace morvane {

// One result slot per job of a parallel run, each access under a lock.
template <typename T> class ParallelResults {
public:
    explicit ParallelResults(std::size_t count) : values_(count) {}

    std::optional<T> get(std::size_t index) const {
        std::lock_guard lock(lock_);
        return values_.at(index);
    }
    void set(std::size_t index, std::optional<T> value) {
        std::lock_guard lock(lock_);
        values_.at(index) = std::move(value);
    }
    // Awaits `value` and keeps it in slot `index`; its error goes on and leaves the slot empty.
    asio::awaitable<void> setWhenDone(std::size_t index, asio::awaitable<T> value) {
        set(index, co_await std::move(value));
    }
    std::size_t size() const noexcept { return values_.size(); }

private:
    std::vector<std::optional<T>> values_;
    mutable std::mutex lock_;
};

} // namespace morvane
