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

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFTrackAutomation>& r) {
    f.required("slot_id", r.slotID);
    f.required("track_index", r.trackIndex);
    f.required("track_name", r.trackName);
    f.required("is_video", r.isVideo);
    f.required("edit_rate", r.editRate);
    f.required("lanes", r.lanes);
    f.required("clips", r.clips);
}

} // namespace morvane
