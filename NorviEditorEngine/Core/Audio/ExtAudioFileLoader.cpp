/*
 * Reads an audio file in chunks and reduces it to one peak pyramid per channel, without keeping
 * the samples. loadTrack opens and checks the file, makes a builder per channel, lets
 * readAllChunks feed them and finally collects their pyramids into a TrackModel. The constructor
 * fixes the chunk size and the builder factory, which then serve every load. Bad arguments raise
 * std::invalid_argument, bad files an AudioFileLoadingError.
 */
#include "NorviEditorEngine/Core/Audio/ExtAudioFileLoader.h"

#include "NorviEditorEngine/Core/Audio/AudioFileLoadingError.h"
#include "NorviEditorEngine/Core/Audio/VDSPPyramidBuilder.h"

#include <sndfile.h>

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace norvi::editor {
namespace {

// unique_ptr calls this only for a non-null handle, so a failed open closes nothing and a later
// throw still closes the file.
struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

using Builders = std::vector<std::unique_ptr<PyramidBuilding>>;

// Splits n interleaved frames into one buffer per channel; stereo has a loop of its own that vectorises.
void deinterleave(const float* in, std::size_t n, std::vector<std::vector<float>>& out) {
    const std::size_t channels = out.size();
    if (channels == 2) {
        float* left = out[0].data();
        float* right = out[1].data();
        for (std::size_t i = 0; i < n; ++i) left[i] = in[2 * i], right[i] = in[2 * i + 1];
        return;
    }
    // Sample c of frame i sits at i * channels + c: with 6 channels, frame 2 starts at index 12.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < channels; ++c) out[c][i] = in[i * channels + c];
}

// Reads every chunk into one reused buffer per channel and hands each channel to its builder.
// Returns the frames read.
std::int64_t readAllChunks(SNDFILE* file, std::int64_t channels, std::int64_t chunkFrames, Builders& builders) {
    const auto frames = std::size_t(chunkFrames);
    // Stays empty for mono, whose samples are read straight into the channel buffer.
    std::vector<float> interleaved(channels > 1 ? frames * std::size_t(channels) : 0);
    auto channelBuffers = std::vector<std::vector<float>>(std::size_t(channels), std::vector<float>(frames));
    std::int64_t total = 0;
    for (;;) {
        float* target = channels > 1 ? interleaved.data() : channelBuffers[0].data();
        const sf_count_t delivered = sf_readf_float(file, target, sf_count_t(frames));
        // Checked before the count, because a failed read can also deliver no frames and would
        // otherwise pass for the end of the file.
        if (const int status = sf_error(file); status != SF_ERR_NO_ERROR) throw AudioFileLoadingError::readFailed(status);
        if (delivered <= 0) return total;
        const auto n = std::size_t(delivered);
        if (channels > 1) deinterleave(interleaved.data(), n, channelBuffers);
        // Only the n delivered frames are passed on; after a short last read the rest of the
        // buffer still holds older samples.
        for (std::size_t c = 0; c < std::size_t(channels); ++c)
            builders[c]->append(std::span<const float>(channelBuffers[c].data(), n));
        total += std::int64_t(n);
    }
}

} // namespace

ExtAudioFileLoader::ExtAudioFileLoader(std::int64_t chunkFrames, bool computesRMS, BuilderFactory makeBuilder)
    : chunkFrames_(chunkFrames), makeBuilder_(std::move(makeBuilder)) {
    // 0 is allowed and means that loadTrack reads no samples at all.
    if (chunkFrames < 0 || chunkFrames > maximumChunkFrames)
        throw std::invalid_argument("chunk size must lie between 0 and " + std::to_string(maximumChunkFrames) +
                                    " frames, got " + std::to_string(chunkFrames));
    // computesRMS matters only for this default factory; a factory passed in decides for itself.
    if (!makeBuilder_)
        makeBuilder_ = [computesRMS](std::int64_t baseBinSize) {
            return std::make_unique<VDSPPyramidBuilder>(baseBinSize, computesRMS);
        };
}

TrackModel ExtAudioFileLoader::loadTrack(const std::filesystem::path& at, std::int64_t baseBinSize) const {
    if (baseBinSize < 1)
        throw std::invalid_argument("base bin size must be at least 1 sample, got " + std::to_string(baseBinSize));

    SF_INFO info{};
    SoundFile file(sf_open(at.c_str(), SFM_READ, &info));
    // There is no handle to ask after a failed open, so the error is fetched with a null one.
    if (!file) throw AudioFileLoadingError::couldNotOpen(sf_error(nullptr));
    if (info.channels < 1 || info.samplerate < 1) throw AudioFileLoadingError::couldNotReadFormat(SF_ERR_MALFORMED_FILE);
    // Integer sources read as floats in -1 ... 1.
    sf_command(file.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    // SF_COUNT_MAX is turned away like a negative count, as neither is a usable length.
    if (info.frames < 0 || info.frames == SF_COUNT_MAX)
        throw AudioFileLoadingError::couldNotReadLength(SF_ERR_UNSUPPORTED_ENCODING);
    const std::int64_t length = info.frames;
    const std::int64_t channels = info.channels;

    Builders builders;
    for (std::int64_t c = 0; c < channels; ++c) builders.push_back(makeBuilder_(baseBinSize));
    // One extra bin covers a partial last one: 100000 frames at 256 per bin give 390 + 1 = 391.
    // The upper limit keeps a huge length in the header from reserving memory to match.
    const std::int64_t expectedBins = std::min(length / baseBinSize + 1, maximumReservedBins);
    for (auto& builder : builders) builder->reserveCapacity(expectedBins);

    std::int64_t frameCount = length;
    if (chunkFrames_ > 0) {
        const std::int64_t read = readAllChunks(file.get(), channels, chunkFrames_, builders);
        // A header may claim more than the file holds: the model spans what was read.
        frameCount = std::min(length, read);
    }

    std::vector<PeakPyramid> pyramids;
    pyramids.reserve(builders.size());
    // Builders and pyramids share the channel order, so pyramid c belongs to channel c.
    for (auto& builder : builders) pyramids.push_back(builder->makePyramid());
    return TrackModel(double(info.samplerate), frameCount, channels, std::move(pyramids));
}

} // namespace norvi::editor
