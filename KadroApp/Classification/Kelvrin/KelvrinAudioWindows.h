#pragma once
// Streams the span of an audio file that one clip uses as 10 s windows of 32 kHz mono, in batches, to
// a consumer. Reading and conversion run on a worker pool one chunk at a time; cancellation is checked
// before every chunk; a batch is consumed before reading goes on.
#include "KadroShared/Core/Async/Executor.h"

#include <asio/awaitable.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace kadro {

class KelvrinAudioWindows {
public:
    KelvrinAudioWindows() = delete;

    struct Summary {
        std::int64_t sampleCount = 0;      // converted 32 kHz samples of the span
        std::int64_t quietWindowCount = 0; // windows dropped as quiet
        double rms = 0;                    // over every converted sample; 0 when none was read
        bool operator==(const Summary&) const = default;
    };

    using Window = std::vector<float>;
    // A non-empty batch of windows of exactly 320000 samples, in audio order. An error it throws ends
    // the stream unchanged.
    using Consume = std::function<asio::awaitable<void>(std::vector<Window>)>;

    // A span that is empty or past the file's end gives a summary of zeros without a `consume` call.
    // Throws KelvrinError::unreadableAudio; cancellation ends it with operation_aborted.
    static asio::awaitable<Summary> stream(std::filesystem::path fileURL,
                                           std::optional<std::int64_t> startSample,
                                           std::optional<std::int64_t> endSample, std::size_t batchSize,
                                           Consume consume);
    // The same, reading on `pool`.
    static asio::awaitable<Summary> stream(std::filesystem::path fileURL,
                                           std::optional<std::int64_t> startSample,
                                           std::optional<std::int64_t> endSample, std::size_t batchSize,
                                           Consume consume, Executor pool);
};

} // namespace kadro
