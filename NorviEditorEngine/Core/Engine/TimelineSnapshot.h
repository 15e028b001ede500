#pragma once
#include "KadroShared/Core/Coding/Uuid.h"
#include "NorviEditorEngine/Models/Timeline/Marker.h"
#include "NorviEditorEngine/Models/Timeline/TimeRange.h"
#include "NorviEditorEngine/Models/Track/Track.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace norvi::editor {

// One undo or redo step: the editable content and the selection at the time it was taken. The
// clips' peak data is shared with the live state.
struct TimelineSnapshot {
    // What a step may merge with: fader moves of one lane.
    struct CoalescingKey {
        kadro::Uuid fader;
        static CoalescingKey faderOf(kadro::Uuid lane) { return {lane}; }
        bool operator==(const CoalescingKey&) const = default;
    };

    std::vector<Track> tracks;
    std::vector<Marker> markers;
    std::unordered_set<kadro::Uuid> mutedTrackIDs;
    std::unordered_set<kadro::Uuid> soloedTrackIDs;
    std::unordered_map<kadro::Uuid, float> faderDB;
    std::optional<kadro::Uuid> selectedTrackID;
    std::unordered_set<kadro::Uuid> selectedTrackIDs;
    std::optional<kadro::Uuid> selectedClipID;
    std::optional<TimeRange> selection;
    std::string actionName;
    std::optional<CoalescingKey> coalescingKey;
    double timestamp = 0; // seconds on the engine's monotonic clock
};

} // namespace norvi::editor
