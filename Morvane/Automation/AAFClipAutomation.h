#pragma once
// A clip that carries a gain or automation lanes of its own.
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Automation/AAFAutomationLane.h"
#include "Morvane/Automation/AAFClipGain.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

struct AAFClipAutomation {
    std::int64_t timelineStartSamples = 0;
    std::int64_t durationSamples = 0;
    std::optional<std::string> mobID; // the mob the clip refers to, as text
    std::optional<AAFClipGain> clipGain;
    std::vector<AAFAutomationLane> lanes;

    bool operator==(const AAFClipAutomation&) const = default;
};

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFClipAutomation>& c) {
    f.required("timeline_start_samples", c.timelineStartSamples);
    f.required("duration_samples", c.durationSamples);
    f.nullable("mob_id", c.mobID);
    f.nullable("clip_gain", c.clipGain);
    f.required("lanes", c.lanes);
}

} // namespace morvane
