#pragma once
// The clip gain and automation of an AAF's timeline, track by track.
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Automation/AAFTrackAutomation.h"

#include <cstdint>
#include <vector>

namespace morvane {

struct AAFAutomationReport {
    std::int64_t sampleRate = 48000; // the rate every sample position and length is counted at
    std::vector<AAFTrackAutomation> tracks;

    bool operator==(const AAFAutomationReport&) const = default;
};

inline void encodeFields(kadro::KeyedEncoder& e, const AAFAutomationReport& r) {
    e("sample_rate", r.sampleRate);
    e("tracks", r.tracks);
}

inline void decodeFields(const kadro::KeyedDecoder& d, AAFAutomationReport& r) {
    r.sampleRate = d.required<std::int64_t>("sample_rate");
    r.tracks = d.required<std::vector<AAFTrackAutomation>>("tracks");
}

} // namespace morvane
