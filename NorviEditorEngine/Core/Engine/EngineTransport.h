#pragma once
#include "NorviEditorEngine/Models/Timeline/TimeRange.h"

#include <optional>
#include <string>

namespace norvi::editor {

class MultiTrackEngine;

// The engine's transport over its player and its switches: loop, follow and snap. `isPlaying` follows
// the player after every transport call.
class EngineTransport {
public:
    explicit EngineTransport(MultiTrackEngine& engine) : engine_(engine) {}

    void play();
    void pause();
    void stop();
    void seek(double toTime);
    // Held inside the timeline; a non-finite delta changes nothing.
    void seekBy(double delta);
    void toggleLooping();
    // The selection while looping.
    std::optional<TimeRange> loopRange() const;
    void toggleFollowPlayhead();
    void setFollowingPlayhead(bool following);
    void setSnapInterval(double seconds);
    void toggleSnap();
    void setSnapEnabled(bool enabled);
    void setOutputDevice(const std::optional<std::string>& uid);

private:
    MultiTrackEngine& engine_;
};

} // namespace norvi::editor
