#pragma once
// The lanes the editor engine should show for the displayed project, top first, each with its clips in
// seconds. A plain value: the project adapter brings the engine to it and compares the two.
#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/Track.h"
#include "NorviEditorEngine/Models/Track/TrackCategory.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kadro {

struct EngineTimelinePlan {
    struct PlannedClip {
        Uuid id;                      // the project clip's id; the engine clip carries the same
        std::filesystem::path fileURL; // the audio file, or the clip's silent placeholder address
        double startTime = 0;
        double sourceStart = 0;
        double duration = 0;
        std::string name;

        bool operator==(const PlannedClip&) const = default;
    };

    struct Lane {
        EntityID<Track> trackID;              // the track whose clips the lane shows
        std::vector<EntityID<Track>> members; // every track the lane stands for, `trackID` first
        std::string name;
        norvi::editor::TrackCategory category;
        bool isVideo = false;
        std::vector<PlannedClip> clips; // by start time, never empty

        bool operator==(const Lane&) const = default;
    };

    std::vector<Lane> lanes;

    bool operator==(const EngineTimelinePlan&) const = default;
};

} // namespace kadro
