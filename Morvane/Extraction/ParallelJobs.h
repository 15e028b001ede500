#pragma once
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

namespace morvane {

// Runs jobs on worker threads: jobs with equal keys run one after another in index order, jobs with
// different keys may overlap. Blocks until every job has ended. A job that throws does not stop the
// others; the first exception is rethrown once all have ended.
class ParallelJobs {
public:
    template <typename Key>
    static void run(const std::vector<Key>& keys, const std::function<void(std::size_t)>& body) {
        std::vector<std::vector<std::size_t>> groups;
        std::unordered_map<Key, std::size_t> groupOfKey;
        for (std::size_t index = 0; index < keys.size(); ++index) {
            auto [found, added] = groupOfKey.try_emplace(keys[index], groups.size());
            if (added) groups.emplace_back();
            groups[found->second].push_back(index);
        }
        runGroups(groups, body);
    }

    static void runGroups(const std::vector<std::vector<std::size_t>>& groups,
                          const std::function<void(std::size_t)>& body);
};

} // namespace morvane
