#pragma once
// An analysis's file checks, each in a task of its own, and the request permits they share with the
// multi-AAF reads. Main thread only; cancelling (or destroying) ends every task at its next wait, and
// no delivery runs after it.
#include "KadroApp/AAF/AAFSessionReading.h"
#include "KadroShared/Core/Async/AsyncSemaphore.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <asio/awaitable.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kadro {

class AnalysisChecks {
public:
    // The corrected check (none when unavailable) and how long it took.
    using Delivery = std::function<void(std::optional<morvane::AAFCheckResult>, double seconds)>;

    AnalysisChecks(std::shared_ptr<AAFSessionReading> reader, std::shared_ptr<Clock> clock,
                   std::size_t concurrentRequests);
    ~AnalysisChecks();
    AnalysisChecks(const AnalysisChecks&) = delete;
    AnalysisChecks& operator=(const AnalysisChecks&) = delete;

    // Reads and checks in flight at once take one of these; the rest wait their turn.
    const std::shared_ptr<AsyncSemaphore>& requests() const { return requests_; }

    // Starts the check of `of`; `delivery` runs on the main thread unless cancelled meanwhile.
    void start(const std::filesystem::path& of, const morvane::AAFSessionPayload& with, Delivery delivery);
    // Another task of the analysis, cancelled with the checks.
    void keep(TaskHandle task) { tasks_.push_back(std::move(task)); }
    void cancel();

private:
    static asio::awaitable<void> checkTask(std::shared_ptr<const bool> stopped,
                                           std::shared_ptr<AAFSessionReading> reader,
                                           std::shared_ptr<AsyncSemaphore> requests,
                                           std::shared_ptr<Clock> clock, std::filesystem::path url,
                                           morvane::AAFSessionPayload payload, Delivery delivery);

    std::shared_ptr<AAFSessionReading> reader_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<AsyncSemaphore> requests_;
    std::shared_ptr<bool> stopped_ = std::make_shared<bool>(false);
    std::vector<TaskHandle> tasks_;
};

} // namespace kadro
