#pragma once
#include "KadroShared/Core/Coding/Uuid.h"
#include "NorviEditorEngine/Models/Track/TrackModel.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

    struct Halves;
    // Two clips with new ids cut at `at`; nothing unless `at` lies strictly inside the clip.
    std::optional<Halves> split(double at) const;
    // The head moved towards `toStartTime`, not before source time zero; the minimum duration wins.
    TrackClip trimmedStart(double toStartTime, double minDuration) const;
    // The tail moved towards `toEndTime`, not past the end of the file, which wins over the minimum.
    TrackClip trimmedEnd(double toEndTime, double minDuration) const;
    TrackClip movedTo(double startTime) const;
    // One new clip per sounding stretch of the file (first channel), taking the clip to start at
    // source time zero; the clip itself when its model has no pyramid.
    std::vector<TrackClip> segments(std::optional<float> threshold, double minSilence, double minSegment) const;
    TrackClip trimmedLeadingSilence(std::optional<float> threshold, double minSilence, double minSegment) const;
    TrackClip trimmedTrailingSilence(std::optional<float> threshold, double minSilence, double minSegment) const;

    bool operator==(const TrackClip&) const = default;
};

struct TrackClip::Halves {
    TrackClip left;
    TrackClip right;
};

} // namespace norvi::editor

template <> struct std::hash<norvi::editor::TrackClip> {
    std::size_t operator()(const norvi::editor::TrackClip& clip) const noexcept;
};
