#pragma once
#include "KadroShared/Core/Coding/Uuid.h"
#include "NorviEditorEngine/Models/Track/TrackClip.h"

#include <string>

namespace norvi::editor {

// One clip of the timeline with the mix settings of its lane; identified by the clip's id.
struct ResolvedClip {
    TrackClip clip;
    kadro::Uuid trackID;
    std::string trackName;
    float volume = 1; // the lane's fader as a linear gain
    bool isMuted = false;
    bool isSoloed = false;

    const kadro::Uuid& id() const noexcept { return clip.id; }
    double startTime() const noexcept { return clip.startTime; }
    double endTime() const noexcept { return clip.endTime(); }
    double sourceStart() const noexcept { return clip.sourceStart; }
    double duration() const noexcept { return clip.duration; }
    const std::filesystem::path& sourceURL() const noexcept { return clip.sourceURL; }

    bool operator==(const ResolvedClip&) const = default;
};

} // namespace norvi::editor
