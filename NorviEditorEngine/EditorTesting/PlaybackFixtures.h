#pragma once
// Test helpers for playback: WAV files, index-coded ones among them, and a wait for the prefetcher's
// next pass.
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/WaitUntil.h"
#include "NorviEditorEngine/Models/Track/Track.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sndfile.h>
#include <thread>
#include <vector>

namespace norvi::editor::playbacktests {

// Frame k of channel 0 holds (k + 1) / 2^20, of channel 1 its negation: exact in 32-bit float and
// never 0, so every sample tells which frame it came from.
inline float indexValue(std::int64_t frame) { return float(frame + 1) / float(1 << 20); }

// Writes interleaved float samples as a WAV file.
inline void writeWav(const std::filesystem::path& file, int rate, int channels,
                     const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* handle = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(handle, nullptr) << sf_strerror(nullptr);
    sf_writef_float(handle, samples.data(), sf_count_t(samples.size()) / channels);
    sf_close(handle);
}

inline void writeIndexWav(const std::filesystem::path& file, int rate, int channels, std::int64_t frames) {
    std::vector<float> samples(std::size_t(frames * channels));
    for (std::int64_t k = 0; k < frames; ++k)
        for (int c = 0; c < channels; ++c) samples[std::size_t(k * channels + c)] = c == 1 ? -indexValue(k) : indexValue(k);
    writeWav(file, rate, channels, samples);
}

inline TrackClip clipOf(const std::filesystem::path& file, double start, double duration, double sourceStart = 0) {
    TrackClip clip;
    clip.id = kadro::Uuid::random();
    clip.startTime = start;
    clip.duration = duration;
    clip.sourceStart = sourceStart;
    clip.sourceURL = file;
    return clip;
}

inline Track trackOf(std::vector<TrackClip> clips) {
    Track track;
    track.id = kadro::Uuid::random();
    track.clips = std::move(clips);
    return track;
}

// Waits until the prefetcher's pass chain has asked for a sleep beyond `before` and parked on it.
inline void awaitPass(const kadro::ManualClock& clock, std::size_t before) {
    ASSERT_TRUE(
        kadro::testing::waitUntil([&] { return clock.sleeps().size() > before && clock.parkedSleeps() == 1; },
                                  std::chrono::seconds(20), [] { std::this_thread::yield(); }))
        << "the prefetcher made no pass";
}

// Lets the pass chain's parked sleep run out, then waits for the next one.
inline void nextPass(kadro::ManualClock& clock) {
    const auto before = clock.sleeps().size();
    clock.advance(clock.sleeps().back());
    awaitPass(clock, before);
}

} // namespace norvi::editor::playbacktests
