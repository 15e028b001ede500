#pragma once

#include "NorviEditorEngine/Models/Track/Track.h"
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderSnapshot.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace norvi::editor {

// Builds the overlay's snapshots from the engine's lanes, reusing unchanged channel peaks.
class ClipRenderSnapshotBuilder {
public:
    // A hash of lane indices and colours and of clip ids and times; names and models are not fed.
    static std::int64_t signature(const std::vector<Track>& of);
    // One snapshot per clip in lane order, then clip order.
    static std::vector<ClipRenderSnapshot> snapshots(const std::vector<Track>& from,
                                                     const std::vector<ClipRenderSnapshot>& previous);
    // The previous peaks when the clip's window and rate are unchanged, else computed anew.
    static std::vector<float> channelPeaks(const TrackClip& clip, const ClipRenderSnapshot* reusing);
};

} // namespace norvi::editor
