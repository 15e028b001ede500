#pragma once
#include <cstdint>

namespace norvi::editor {

// Settings of the streaming mix player; any value is accepted here, the player clamps.
struct MixerConfiguration {
    double outputSampleRate = 0; // Hz; 0 or less follows the output device
    std::int64_t channelCount = 2;
    double ringBufferDuration = 0.68; // seconds of audio per lane ring
    std::int64_t prefetchChunkFrames = 4096;
    std::int64_t maxTracks = 512;

    static constexpr std::int64_t laneCeiling = 512;
    static MixerConfiguration defaultConfiguration() { return {}; }

    // How long a lane ring really lasts at `outputSampleRate` once its capacity is a power of two.
    double effectiveRingDuration(double outputSampleRate) const;

    // This configuration with every field clamped and the rate resolved against the device's.
    MixerConfiguration clamped(double deviceRate) const;

    bool operator==(const MixerConfiguration&) const = default;
};

} // namespace norvi::editor
