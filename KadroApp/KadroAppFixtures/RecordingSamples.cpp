/*
 * Decodes the whole recording with libsndfile, keeps its first channel and resamples that in one
 * pass with libsoxr, cutting to the asked length only at the end.
 */
#include "KadroApp/KadroAppFixtures/RecordingSamples.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <stdexcept>

namespace kadro::testing {

std::vector<float> firstChannelAt(const std::filesystem::path& file, int rate, double longestSeconds) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound) throw std::runtime_error("cannot read " + file.string());
    std::vector<float> interleaved(std::size_t(info.frames) * std::size_t(info.channels));
    const auto frames = sf_readf_float(sound, interleaved.data(), info.frames);
    sf_close(sound);
    // Sized by the frames actually read, which may be fewer than the header claims; a negative
    // count becomes zero.
    std::vector<float> first(static_cast<std::size_t>(std::max<sf_count_t>(frames, 0)));
    for (std::size_t i = 0; i < first.size(); ++i)
        first[i] = interleaved[i * std::size_t(info.channels)];
    // Room for the rounded-down output length plus one: 44100 frames at 44100 Hz asked for at
    // 16000 Hz give 16001 slots, of which `done` tells how many were filled.
    std::vector<float> out(std::size_t(double(first.size()) * rate / info.samplerate) + 1);
    std::size_t done = 0;
    // The classifier's own quality: the one-shot default is a low-quality filter that dulls the top octave.
    const auto quality = soxr_quality_spec(SOXR_HQ, 0);
    const auto error = soxr_oneshot(info.samplerate, rate, 1, first.data(), first.size(), nullptr, out.data(),
                                    out.size(), &done, nullptr, &quality, nullptr);
    if (error) throw std::runtime_error("cannot resample " + file.string());
    out.resize(std::min(done, std::size_t(longestSeconds * rate)));
    return out;
}

} // namespace kadro::testing
