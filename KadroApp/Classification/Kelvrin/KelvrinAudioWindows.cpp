/*
 * Opens a span reader on a worker pool, then takes turns between reading one step there and
 * handing its batch to the consumer, until the reader reports the end. Each step is awaited before
 * the next starts, so the reader is never used by two tasks at once. The summary is taken from the
 * reader after the last step, when its totals cover the whole span.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinAudioWindows.h"

#include "KadroApp/Classification/Kelvrin/KelvrinSpanReader.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <asio/error.hpp>
#include <asio/this_coro.hpp>

#include <memory>
#include <system_error>

namespace kadro {

asio::awaitable<KelvrinAudioWindows::Summary>
KelvrinAudioWindows::stream(std::filesystem::path fileURL, std::optional<std::int64_t> startSample,
                            std::optional<std::int64_t> endSample, std::size_t batchSize, Consume consume) {
    return stream(std::move(fileURL), startSample, endSample, batchSize, std::move(consume),
                  WorkerPool::shared());
}

asio::awaitable<KelvrinAudioWindows::Summary>
KelvrinAudioWindows::stream(std::filesystem::path fileURL, std::optional<std::int64_t> startSample,
                            std::optional<std::int64_t> endSample, std::size_t batchSize, Consume consume,
                            Executor pool) {
    auto open = [fileURL, startSample, endSample, batchSize] {
        return std::make_shared<KelvrinSpanReader>(fileURL, startSample, endSample, batchSize);
    };
    auto opening = runOn(pool, std::move(open));
    const auto reader = co_await std::move(opening);
    for (;;) {
        if (isCancelled(co_await asio::this_coro::cancellation_state))
            throw std::system_error(asio::error::operation_aborted, "audio windows cancelled");
        auto read = [reader] { return reader->next(); };
        auto reading = runOn(pool, std::move(read));
        auto step = co_await std::move(reading);
        // A step may bring no windows, and the finishing step may still bring some. The batch is
        // therefore consumed before the finished flag is tested; the other order would lose the
        // span's last windows.
        if (!step.batch.empty()) {
            auto consuming = consume(std::move(step.batch));
            co_await std::move(consuming);
        }
        if (step.finished) break;
    }
    co_return Summary{reader->sampleCount(), reader->quietWindowCount(), reader->rms()};
}

} // namespace kadro
