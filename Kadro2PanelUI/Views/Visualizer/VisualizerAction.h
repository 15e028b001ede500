#pragma once
// What a visualiser shortcut does; `nudge` carries seconds, `selectTrack` a lane offset.
#include <cstdint>

namespace kadro {

struct VisualizerAction {
    enum class Kind {
        toggleLoop,
        toggleMoveMode,
        toggleSolo,
        toggleMute,
        zoomIn,
        zoomOut,
        lanesShorter,
        lanesTaller,
        playPause,
        returnToStart,
        nextClip,
        previousClip,
        nudge,
        selectTrack,
    };

    Kind kind = Kind::playPause;
    double seconds = 0;      // nudge
    std::int64_t offset = 0; // selectTrack

    static VisualizerAction of(Kind kind) { return {kind, 0, 0}; }
    static VisualizerAction nudge(double seconds) { return {Kind::nudge, seconds, 0}; }
    static VisualizerAction selectTrack(std::int64_t offset) { return {Kind::selectTrack, 0, offset}; }

    bool operator==(const VisualizerAction&) const = default;
};

} // namespace kadro
