/*
 * Turns requested mixer settings into usable ones and works out the real length of a lane ring.
 */
#include "NorviEditorEngine/Core/Audio/Mixing/MixerConfiguration.h"

#include "NorviEditorEngine/Core/Audio/Mixing/SampleRingBuffer.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

// 0.68 s at 48000 Hz in stereo is 65280 samples; the ring rounds up to 65536, which lasts about
// 0.683 s.
double MixerConfiguration::effectiveRingDuration(double rate) const {
    const auto frames = std::int64_t(std::llround(ringBufferDuration * rate));
    const auto c = std::max<std::int64_t>(1, channelCount);
    const auto capacity = SampleRingBuffer::capacityFor(std::max<std::int64_t>(2, c * frames));
    return double(capacity) / double(c) / rate;
}

MixerConfiguration MixerConfiguration::clamped(double deviceRate) const {
    MixerConfiguration c;
    c.outputSampleRate = outputSampleRate > 0 ? outputSampleRate : deviceRate > 0 ? deviceRate : 44100;
    c.channelCount = std::clamp<std::int64_t>(channelCount, 1, 8);
    // std::clamp would pass NaN through, so NaN takes the lower bound here.
    c.ringBufferDuration = std::isnan(ringBufferDuration) ? 0.1 : std::clamp(ringBufferDuration, 0.1, 10.0);
    c.prefetchChunkFrames = std::clamp<std::int64_t>(prefetchChunkFrames, 256, 262144);
    c.maxTracks = std::clamp<std::int64_t>(maxTracks, 1, laneCeiling);
    return c;
}

} // namespace norvi::editor
