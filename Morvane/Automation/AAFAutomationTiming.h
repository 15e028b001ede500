#pragma once
#include <cstdint>

namespace morvane::AAFAutomationDecoding {

// Where one lane lies on the sample timeline: normalised time 0 is `start`, 1 is `start` plus
// `duration` edit units converted to samples.
struct Timing {
    std::int64_t start = 0;    // samples
    std::int64_t duration = 0; // edit units of the slot
    std::int64_t sampleRate = 48000;
    double editRate = 48000;

    // Rounded half away from zero; an edit rate within 1 of the sample rate, or not positive,
    // already counts samples. A time that cannot be represented gives `start`.
    std::int64_t samples(double atNormalizedTime) const;

    bool operator==(const Timing&) const = default;
};

} // namespace morvane::AAFAutomationDecoding
