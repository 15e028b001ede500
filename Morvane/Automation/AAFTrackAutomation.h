#pragma once
// The automation of one sound or picture track.
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Automation/AAFAutomationLane.h"
#include "Morvane/Automation/AAFClipAutomation.h"
#include "Morvane/Automation/AAFRational.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvane {

struct AAFTrackAutomation {
    std::int64_t slotID = 0;
    std::int64_t trackIndex = 0; // among the timeline's tracks of the same kind, from 0
    std::string trackName;       // unique among tracks of the same kind
    bool isVideo = false;
    AAFRational editRate;
    std::vector<AAFAutomationLane> lanes; // automation of the whole track
    std::vector<AAFClipAutomation> clips;

    bool operator==(const AAFTrackAutomation&) const = default;
};

inline void encodeFields(kadro::KeyedEncoder& e, const AAFTrackAutomation& t) {
    e("slot_id", t.slotID);
    e("track_index", t.trackIndex);
    e("track_name", t.trackName);
    e("is_video", t.isVideo);
    e("edit_rate", t.editRate);
    e("lanes", t.lanes);
    e("clips", t.clips);
}

inline void decodeFields(const kadro::KeyedDecoder& d, AAFTrackAutomation& t) {
    t.slotID = d.required<std::int64_t>("slot_id");
    t.trackIndex = d.required<std::int64_t>("track_index");
    t.trackName = d.required<std::string>("track_name");
    t.isVideo = d.required<bool>("is_video");
    t.editRate = d.required<AAFRational>("edit_rate");
    t.lanes = d.required<std::vector<AAFAutomationLane>>("lanes");
    t.clips = d.required<std::vector<AAFClipAutomation>>("clips");
}

} // namespace morvane
