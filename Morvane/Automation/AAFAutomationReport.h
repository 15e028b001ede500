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

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFAutomationReport>& r) {
    f.required("sample_rate", r.sampleRate);
    f.required("tracks", r.tracks);
}

} // namespace morvane
