/*
 * Streams one audio file as interleaved float frames at a rate and channel count chosen by the
 * caller. Frames go from the file through a channel mapping and, when the rates differ, on through
 * a soxr resampler fed in blocks; at equal rates the mapping writes straight into the caller's
 * buffer. Arming sets up that path, so it has to come before the first read. Unused input and the
 * end-of-input flag carry over between reads until the next arming.
 */
#include "NorviEditorEngine/Core/Audio/Mixing/LaneReader.h"

#include <algorithm>
#include <cmath>
#include <sndfile.h>
#include <soxr.h>

namespace norvi::editor {
namespace {
constexpr std::int64_t inputBlockFrames = 4096;
}

std::unique_ptr<LaneReader> LaneReader::open(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return nullptr;
    if (info.channels < 1 || info.samplerate < 1) {
        sf_close(file);
        return nullptr;
    }
    // From here the reader owns the handle and its destructor closes it; the failure paths above
    // close it themselves.
    return std::unique_ptr<LaneReader>(new LaneReader(file, info.samplerate, info.channels, info.frames));
}

LaneReader::LaneReader(SNDFILE* file, double rate, int fileChannels, std::int64_t length)
    : file_(file), rate_(rate), fileChannels_(fileChannels), length_(length) {}

LaneReader::~LaneReader() {
    if (resampler_) soxr_delete(resampler_);
    sf_close(file_);
}

void LaneReader::arm(double sourceTime, double outputRate, int channels) {
    channels_ = channels;
    // A time that is not finite starts at frame 0. Clamping happens in double, before the integer
    // cast, so a huge time cannot overflow: 1.5 s at 44100 Hz is frame 66150, or the file's end if
    // that comes first.
    const double wanted = std::isfinite(sourceTime) ? std::trunc(sourceTime * rate_) : 0;
    sf_seek(file_, sf_count_t(std::clamp(wanted, 0.0, double(length_))), SEEK_SET);
    // A fresh resampler drops the filter history, which would otherwise bleed audio from the old
    // position into the new one.
    if (resampler_) soxr_delete(resampler_);
    resampler_ = nullptr;
    if (outputRate != rate_) {
        const auto io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const auto quality = soxr_quality_spec(SOXR_HQ, 0);
        soxr_error_t error = nullptr;
        resampler_ = soxr_create(rate_, outputRate, unsigned(channels), &error, &io, &quality, nullptr);
        if (error) resampler_ = nullptr;
    }
    inputEnded_ = false;
    mappedOffset_ = mappedFrames_ = 0;
}

std::int64_t LaneReader::readMapped(float* out, std::int64_t frames) {
    raw_.resize(std::size_t(frames * fileChannels_));
    const auto got = std::max<sf_count_t>(0, sf_readf_float(file_, raw_.data(), frames));
    for (sf_count_t k = 0; k < got; ++k)
        for (int c = 0; c < channels_; ++c) {
            const int from = fileChannels_ == 1 ? 0 : c;
            out[k * channels_ + c] = from < fileChannels_ ? raw_[std::size_t(k * fileChannels_ + from)] : 0.0f;
        }
    return got;
}

std::int64_t LaneReader::produce(float* out, std::int64_t frames) {
    if (!resampler_) return readMapped(out, frames);
    std::int64_t produced = 0;
    while (produced < frames) {
        // Refills once the block is used up, since soxr may take just part of it; the rest waits
        // at mappedOffset_, even across calls.
        if (!inputEnded_ && mappedFrames_ == 0) {
            mapped_.resize(std::size_t(inputBlockFrames * channels_));
            mappedFrames_ = std::size_t(readMapped(mapped_.data(), inputBlockFrames));
            mappedOffset_ = 0;
            inputEnded_ = mappedFrames_ == 0;
        }
        std::size_t used = 0, made = 0;
        // A null input tells soxr that no more is coming, so it flushes the frames its filter
        // still holds.
        const float* input = inputEnded_ ? nullptr : mapped_.data() + mappedOffset_ * std::size_t(channels_);
        if (soxr_process(resampler_, input, mappedFrames_, &used, out + produced * channels_,
                         std::size_t(frames - produced), &made))
            break;
        mappedOffset_ += used;
        mappedFrames_ -= used;
        produced += std::int64_t(made);
        // Ended input and no output mean the resampler is drained; without this exit the loop
        // would spin.
        if (inputEnded_ && made == 0) break;
    }
    return produced;
}

} // namespace norvi::editor
