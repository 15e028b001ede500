#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <sndfile.h>
struct soxr;

namespace norvi::editor {

// One open audio file of a lane, read from a position and converted to the output's rate and channels:
// mono feeds every output channel; otherwise channel c feeds c, extra inputs are dropped, missing
// outputs are silent.
class LaneReader {
public:
    // Nothing when the file cannot be opened or has no audio.
    static std::unique_ptr<LaneReader> open(const std::filesystem::path& path);
    ~LaneReader();
    LaneReader(const LaneReader&) = delete;
    LaneReader& operator=(const LaneReader&) = delete;

    double sampleRate() const noexcept { return rate_; }

    // Positions the file at `sourceTime` seconds and restarts conversion to `outputRate`, `channels`.
    void arm(double sourceTime, double outputRate, int channels);

    // Produces up to `frames` interleaved output frames into `out`; fewer at the end of the file or on a
    // read error.
    std::int64_t produce(float* out, std::int64_t frames);

private:
    LaneReader(SNDFILE* file, double rate, int fileChannels, std::int64_t length);
    std::int64_t readMapped(float* out, std::int64_t frames);

    SNDFILE* file_;
    double rate_;
    int fileChannels_;
    std::int64_t length_;
    int channels_ = 2;
    soxr* resampler_ = nullptr;
    bool inputEnded_ = false;
    std::vector<float> raw_;    // file-channel frames
    std::vector<float> mapped_; // output-channel frames awaiting the resampler
    std::size_t mappedOffset_ = 0, mappedFrames_ = 0;
};

} // namespace norvi::editor
