/*
 * Runs each file check as a coroutine on the main executor, limited by a shared semaphore, and
 * delivers the corrected result. checkTask is static and holds shared or copied values, so a task
 * that outlives this object touches none of its members. The shared stop flag tells such a task
 * not to deliver.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisChecks.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "Kadro2PanelUI/Core/AAF/AAFCheckCorrections.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/Log.h"

#include <chrono>

namespace kadro {

AnalysisChecks::AnalysisChecks(std::shared_ptr<AAFSessionReading> reader, std::shared_ptr<Clock> clock,
                               std::size_t concurrentRequests)
    : reader_(std::move(reader)), clock_(std::move(clock)),
      requests_(std::make_shared<AsyncSemaphore>(concurrentRequests)) {}

AnalysisChecks::~AnalysisChecks() {
    cancel();
}

// Raising the flag first also stops a check that has its result and no longer waits. The flag is
// not lowered again, so checks started afterwards deliver nothing.
void AnalysisChecks::cancel() {
    *stopped_ = true;
    for (const auto& task : tasks_)
        task.cancel();
}

void AnalysisChecks::start(const std::filesystem::path& of, const morvane::AAFSessionPayload& with,
                           Delivery delivery) {
    keep(spawn(MainExecutor::get(),
               checkTask(stopped_, reader_, requests_, clock_, of, with, std::move(delivery)),
               "[Analysis] check"));
}

asio::awaitable<void> AnalysisChecks::checkTask(std::shared_ptr<const bool> stopped,
                                                std::shared_ptr<AAFSessionReading> reader,
                                                std::shared_ptr<AsyncSemaphore> requests,
                                                std::shared_ptr<Clock> clock, std::filesystem::path url,
                                                morvane::AAFSessionPayload payload, Delivery delivery) {
    // Taken before the permit is requested, so the reported seconds include the time spent waiting
    // for a turn.
    const auto started = clock->now();
    std::optional<morvane::AAFCheckResult> result;
    try {
        // The permit stays in scope for the whole check and goes before the correction and
        // delivery.
        auto permit = co_await requests->acquire();
        result = co_await reader->check(url);
    } catch (const std::exception& e) {
        Log::general().info("[Analysis] " + url.filename().string() + ": AAF check unavailable: " + e.what());
    }
    const double seconds = std::chrono::duration<double>(clock->now() - started).count();
    // A failed check arrives here too, with no result, and is still delivered as none unless the
    // flag is set.
    if (*stopped) co_return;
    if (result) result = AAFCheckCorrections::applied(*result, payload);
    delivery(std::move(result), seconds);
}

} // namespace kadro
