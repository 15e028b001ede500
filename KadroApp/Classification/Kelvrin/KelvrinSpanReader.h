#pragma once
// Reads one span of an audio file as 32 kHz mono (channel 0, no down-mix) in chunks of 131072 file
// frames through libsndfile and libsoxr, and cuts it into 10 s windows, dropping quiet ones. Blocking:
// it runs on a worker thread, one step at a time. Memory stays bounded by a chunk, a converted chunk,
// the pending samples, the last full window and one batch, whatever the span's length.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace kadro {

class KelvrinSpanReader {
public:
    static constexpr int targetRate = 32000;
    static constexpr std::size_t windowLength = 320000;
    static constexpr std::size_t chunkFrames = 131072;
    static constexpr double quietRMS = 0.001;
    static constexpr int lowestRate = 1000;
    static constexpr int highestRate = 768000;

    using Window = std::vector<float>;

    struct Step {
        std::vector<Window> batch; // a full batch, or the last windows when finished
        bool finished = false;
    };

    // Opens a regular file (links resolved) and seeks to the span: `start` clamped to the file, `end` at
    // most its length. Throws KelvrinError::unreadableAudio, also for a sample rate outside
    // 1000 to 768000 Hz.
    KelvrinSpanReader(std::filesystem::path file, std::optional<std::int64_t> start,
                      std::optional<std::int64_t> end, std::size_t batchSize);
    ~KelvrinSpanReader();
    KelvrinSpanReader(const KelvrinSpanReader&) = delete;
    KelvrinSpanReader& operator=(const KelvrinSpanReader&) = delete;

    // Reads and converts at most one chunk and returns as soon as a batch is full; a step may return no
    // windows. After the finished step, do not call again.
    Step next();

    // Aims the reader at another span of the same file, as a new reader would be (a fresh converter, no
    // samples, counts at zero). Throws KelvrinError::unreadableAudio.
    void restart(std::optional<std::int64_t> start, std::optional<std::int64_t> end);
    // Whether the file holds uncompressed samples, where a seek lands on the same samples whatever was
    // read before.
    bool seeksExactly() const;
    // The 32 kHz samples the span's remaining frames come to, rounded up.
    std::int64_t convertedLength() const;
    // Reads the rest of the span and gives its converted samples without cutting windows (sampleCount
    // and rms count them); for spans short enough to hold at once.
    std::vector<float> wholeSpan();

    std::int64_t sampleCount() const { return sampleCount_; }
    std::int64_t quietWindowCount() const { return quietWindowCount_; }
    // Over every converted sample; 0 when none was read.
    double rms() const;

private:
    struct Source;

    void aim(std::optional<std::int64_t> start, std::optional<std::int64_t> end);
    bool cutWindows();
    void keep(Window window);
    void readChunk();
    void convert(const float* input, std::size_t frames, bool last);
    void append(const float* samples, std::size_t count);
    void finalWindow();

    std::filesystem::path file_;
    std::size_t batchSize_;
    std::unique_ptr<Source> source_;
    std::int64_t remaining_ = 0;
    bool atEnd_ = false;
    std::vector<float> input_;
    std::vector<float> output_;
    std::vector<float> pending_;
    std::size_t pendingStart_ = 0;
    std::optional<Window> lastFull_;
    std::vector<Window> batch_;
    double sumOfSquares_ = 0;
    std::int64_t sampleCount_ = 0;
    std::int64_t quietWindowCount_ = 0;
};

} // namespace kadro
