#pragma once
#include "KadroShared/Core/Coding/Uuid.h"
#include "NorviEditorEngine/Models/Track/TrackModel.h"

#include <filesystem>
#include <optional>
#include <string>

namespace norvi::editor {

// One region of an audio file placed on a lane; times in seconds.
struct TrackClip {
    kadro::Uuid id;
    std::string name;
    double startTime = 0;   // on the timeline
    double sourceStart = 0; // into the file
    double duration = 0;
    std::filesystem::path sourceURL;
    TrackModel model;

    TrackClip() = default;
    // Without a duration the clip runs to the end of the file (never below 0).
    TrackClip(kadro::Uuid id, std::string name, double startTime, std::filesystem::path sourceURL, TrackModel model,
              double sourceStart, std::optional<double> duration = std::nullopt);

    double endTime() const noexcept { return startTime + duration; }

    bool operator==(const TrackClip&) const = default;
};

} // namespace norvi::editor
