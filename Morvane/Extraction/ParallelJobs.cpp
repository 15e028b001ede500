#include "Morvane/Extraction/ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace morvane {

void ParallelJobs::runGroups(const std::vector<std::vector<std::size_t>>& groups,
                             const std::function<void(std::size_t)>& body) {
    if (groups.empty()) return;
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto worker = [&] {
        for (auto group = next++; group < groups.size(); group = next++) {
            for (const auto index : groups[group]) {
                try {
                    body(index);
                } catch (...) {
                    std::lock_guard lock(failureLock);
                    if (!failure) failure = std::current_exception();
                }
            }
        }
    };
    const auto width = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), groups.size());
    std::vector<std::jthread> threads;
    for (std::size_t i = 1; i < width; ++i) threads.emplace_back(worker);
    worker();
    threads.clear();
    if (failure) std::rethrow_exception(failure);
}

} // namespace morvane
