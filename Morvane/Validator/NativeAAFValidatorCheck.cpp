/*
 * Runs the AAF file check as a job on a worker pool. The shorter overloads fill in an empty
 * progress callback and the shared pool, then call the one with three arguments, which builds the
 * job.
 */
#include "Morvane/Validator/NativeAAFValidator.h"

#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <asio/error.hpp>
#include <system_error>

namespace morvane {

asio::awaitable<morvane::AAFCheckResult> NativeAAFValidator::check(std::filesystem::path file) const {
    return check(std::move(file), AAFCheckRun::Progress{}, kadro::WorkerPool::shared());
}

asio::awaitable<morvane::AAFCheckResult> NativeAAFValidator::check(std::filesystem::path file,
                                                                   AAFCheckRun::Progress progress) const {
    return check(std::move(file), std::move(progress), kadro::WorkerPool::shared());
}

// A plain function, not a coroutine: the job owns its copies of the arguments before the call returns.
asio::awaitable<morvane::AAFCheckResult> NativeAAFValidator::check(std::filesystem::path file,
                                                                   AAFCheckRun::Progress progress,
                                                                   kadro::Executor pool) const {
    auto work = [file = std::move(file), progress = std::move(progress)](kadro::CancelToken token) {
        // Cancellation is polled: it takes effect when the check next calls this function, and the
        // exception then unwinds the run. The lambda holds its own copy of the token.
        const CFBFile::CancellationCheck checkCancelled = [token] {
            if (token.isCancelled()) throw std::system_error(asio::error::operation_aborted, "file check cancelled");
        };
        return AAFCheckRun::check(file, progress, checkCancelled);
    };
    return kadro::runOn(std::move(pool), std::move(work));
}

} // namespace morvane
