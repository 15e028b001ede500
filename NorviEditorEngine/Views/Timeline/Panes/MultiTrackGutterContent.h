#pragma once

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Models/Waveform/WaveformRenderingBackend.h"
#include "NorviEditorEngine/Views/Timeline/Interaction/ClipDrag.h"
#include "NorviEditorEngine/Views/Timeline/Interaction/EdgeAutoScroller.h"
#include "NorviEditorEngine/Views/Track/TrackMenuAction.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace norvi::editor {

class RowVirtualizationWindow;

// What the track list pane shows: one header per track, one row high, in the engine's order. A plain
// value rebuilt on every evaluation; the bridge hosts it only when its signature changes, after
// putting in the layout view's row window and backend.
struct MultiTrackGutterContent {
    std::weak_ptr<MultiTrackEngine> engine;
    std::vector<Track> tracks;
    MultiTrackEngine::UuidSet selectedTrackIDs;
    MultiTrackEngine::UuidSet mutedTrackIDs;
    MultiTrackEngine::UuidSet soloedTrackIDs;
    MultiTrackEngine::LevelMap faderDB;
    std::vector<TrackCategory> trackCategories;
    std::vector<TrackMenuAction> trackMenuActions;
    double cardHeight = 96;
    std::int64_t orderVersion = 0;
    RowVirtualizationWindow* rowWindow = nullptr;
    waveform_backend::Resolved waveformBackend = waveform_backend::Resolved::shapeLayers;
    std::shared_ptr<EdgeAutoScroller> edgeScroller = std::make_shared<EdgeAutoScroller>();
    std::function<void()> onAddTrack; // taken by the layout view's corner header

    // Over everything the headers show; clip times, references and the drag are left out.
    std::size_t contentSignature() const;

    // The reorder drag after a header at `sourceIndex` travelled `translationY`: the target row,
    // halves away from zero, clamped to the rows; the first recorded source stays. None when rows
    // have no height.
    std::optional<ReorderDrag> reorderTarget(const std::optional<ReorderDrag>& recorded, int sourceIndex,
                                             double translationY) const;
    // The channel count of the track's first clip; none without clips.
    static std::optional<std::int64_t> channelCount(const Track& track);
    float faderDBOf(const Track& track) const;
};

} // namespace norvi::editor
