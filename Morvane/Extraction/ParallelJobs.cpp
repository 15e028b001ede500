/*
 * Spawns one coroutine per group of indices on the caller's executor and joins them all before
 * returning. The coroutines share one FirstFailure, which holds an error back until the join is
 * over. After the join a cancellation is reported first, and the stored error is rethrown only
 * when there was none.
 */
#include "Morvane/Extraction/ParallelJobs.h"

#include "KadroShared/Core/Async/TaskGroup.h"
#include "Morvane/Extraction/ExtractionCancelled.h"

#include <asio/this_coro.hpp>
#include <exception>
#include <memory>
#include <mutex>

namespace morvane {

namespace {

// The first error of a run's jobs.
struct FirstFailure {
    std::mutex lock;
    std::exception_ptr error;

    void note(std::exception_ptr failure) {
        std::lock_guard guard(lock);
        if (!error) error = std::move(failure);
    }
};

// Runs one group's jobs strictly in order. The cancellation state is read before each job, so a
// cancelled group starts no further one, while a failed job only leaves a note and the loop goes
// on.
asio::awaitable<void> runGroup(std::vector<std::size_t> indices, const ParallelJobs::Job& body,
                               std::shared_ptr<FirstFailure> failure) {
    for (const auto index : indices) {
        const bool cancelled = kadro::isCancelled(co_await asio::this_coro::cancellation_state);
        if (cancelled) co_return;
        std::exception_ptr error;
        try {
            auto job = body(index);
            co_await std::move(job);
        } catch (...) {
            error = std::current_exception();
        }
        if (error) failure->note(std::move(error));
    }
}

} // namespace

asio::awaitable<void> ParallelJobs::runGroups(std::vector<std::vector<std::size_t>> groups, Job body) {
    if (groups.empty()) co_return;
    // The jobs use `body`: they are always awaited, also when a cancellation arrives meanwhile.
    const bool throwIfCancelled = co_await asio::this_coro::throw_if_cancelled();
    // With throwing left on, an await here could throw on cancellation and destroy `body` while
    // spawned jobs still refer to it.
    co_await asio::this_coro::throw_if_cancelled(false);
    auto failure = std::make_shared<FirstFailure>();
    kadro::TaskGroup jobs(co_await asio::this_coro::executor);
    for (auto& group : groups)
        jobs.spawn(runGroup(std::move(group), body, failure), "extraction job");
    auto joining = jobs.join(); // cancelled, it cancels the jobs and still waits for them
    co_await std::move(joining);
    // Gives the caller its own setting back, now that no job is left that uses `body`.
    co_await asio::this_coro::throw_if_cancelled(throwIfCancelled);
    const bool cancelled = kadro::isCancelled(co_await asio::this_coro::cancellation_state);
    if (cancelled) throwCancelled();
    if (failure->error) std::rethrow_exception(failure->error);
}

} // namespace morvane
