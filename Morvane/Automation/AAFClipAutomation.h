#pragma once
// A clip that carries a gain or automation lanes of its own.
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Automation/AAFAutomationLane.h"
#include "Morvane/Automation/AAFClipGain.h"
#include "Morvane/Automation/AutomationCoding.h"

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

inline void encodeFields(kadro::KeyedEncoder& e, const AAFClipAutomation& c) {
    e("timeline_start_samples", c.timelineStartSamples);
    e("duration_samples", c.durationSamples);
    e("mob_id", automationCoding::orNull(c.mobID));
    e("clip_gain", automationCoding::orNull(c.clipGain));
    e("lanes", c.lanes);
}

inline void decodeFields(const kadro::KeyedDecoder& d, AAFClipAutomation& c) {
    c.timelineStartSamples = d.required<std::int64_t>("timeline_start_samples");
    c.durationSamples = d.required<std::int64_t>("duration_samples");
    c.mobID = d.optional<std::string>("mob_id");
    c.clipGain = d.optional<AAFClipGain>("clip_gain");
    c.lanes = d.required<std::vector<AAFAutomationLane>>("lanes");
}

} // namespace morvane
