#pragma once
#include <asio/awaitable.hpp>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

namespace morvane {

// Runs jobs as coroutines on the caller's executor: jobs with equal keys run one after another in index
// order, jobs with different keys may overlap. Ends when every job has ended. A job that throws does
// not stop the others; the first error is rethrown once all have ended. Cancelling the awaiting
// coroutine cancels every job, waits for them to end, and ends with asio::error::operation_aborted.
// Jobs take no thread of their own: blocking work in a job goes to the worker pool.
class ParallelJobs {
public:
    using Job = std::function<asio::awaitable<void>(std::size_t)>;

    // A plain function: the groups are made while the caller's keys are alive.
    template <typename Key> static asio::awaitable<void> run(const std::vector<Key>& keys, Job body) {
        std::vector<std::vector<std::size_t>> groups;
        std::unordered_map<Key, std::size_t> groupOfKey;
        for (std::size_t index = 0; index < keys.size(); ++index) {
            auto [found, added] = groupOfKey.try_emplace(keys[index], groups.size());
            if (added) groups.emplace_back();
            groups[found->second].push_back(index);
        }
        return runGroups(std::move(groups), std::move(body));
    }

    static asio::awaitable<void> runGroups(std::vector<std::vector<std::size_t>> groups, Job body);
};

} // namespace morvane
