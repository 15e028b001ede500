#pragma once

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Models/Waveform/WaveformRenderMode.h"
#include "NorviEditorEngine/Models/Waveform/WaveformRenderingBackend.h"
#include "NorviEditorEngine/Views/Timeline/Interaction/ClipDrag.h"
#include "NorviEditorEngine/Views/Timeline/Interaction/EdgeAutoScroller.h"
#include "NorviEditorEngine/Views/Timeline/Interaction/PointerKeys.h"
#include "NorviEditorEngine/Views/Timeline/Interaction/RangeSelectionController.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ClosedRange.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace norvi::editor {

class ClipRenderOverrideStore;
class ColumnVirtualizationWindow;
class RowVirtualizationWindow;

// What the lanes pane shows: one lane per track, `cardHeight` high and `timelineWidth` wide, with its
// clip cards at their times (x = seconds × `pointsPerSecond`), dim ranges, and the decisions of drags
// and clicks on it. A plain value rebuilt on every evaluation; the bridge hosts it only when its
// signature changes, after putting in the layout view's windows, backend and override store.
struct MultiTrackLanesContent {
    using DimRanges = std::unordered_map<kadro::Uuid, std::vector<ClosedRange<double>>>;

    std::vector<Track> tracks;
    double timelineWidth = 0;
    double pointsPerSecond = 0;
    WaveformRenderMode renderMode = WaveformRenderMode::full;
    float waveformDisplayScale = 1.0f;
    std::optional<kadro::Uuid> selectedClipID;
    MultiTrackEngine::UuidSet selectedTrackIDs;
    double cardHeight = 96;
    bool allowsClipHorizontalMove = false;
    bool allowsClipLaneMove = false;
    DimRanges laneDimRanges;
    std::int64_t orderVersion = 0;
    RowVirtualizationWindow* rowWindow = nullptr;
    ColumnVirtualizationWindow* columnWindow = nullptr;
    std::weak_ptr<MultiTrackEngine> engine; // not observed
    waveform_backend::Resolved waveformBackend = waveform_backend::Resolved::shapeLayers;
    std::shared_ptr<ClipRenderOverrideStore> clipOverrides;
    std::shared_ptr<EdgeAutoScroller> edgeScroller = std::make_shared<EdgeAutoScroller>();
    std::shared_ptr<RangeSelectionController> rangeSelection = std::make_shared<RangeSelectionController>();

    // Over everything the lanes show; references, windows and drag state are left out.
    std::size_t contentSignature() const;

    // The lane `translationY` points from lane `from`: whole rows, halves away from zero, clamped to
    // the lanes (-1 without lanes); `from` itself when rows have no height.
    int projectedLane(int from, double translationY) const;
    // Whether the dragged clip, at its current time, overlaps no other clip of lane `targetLane`.
    bool laneFitsDraggedClip(int targetLane, const ClipDrag& drag) const;
    // The dimmed spans of a lane, in lane coordinates; none when the scale is not positive.
    std::vector<QRectF> dimOverlays(const Track& track) const;
    // A card's place in its lane before drags and trims.
    QRectF cardFrame(const TrackClip& clip) const;
    // The lane under content y, or none.
    std::optional<int> laneAt(double y) const;
    bool materializesRow(int row) const;
    bool materializesClip(int row, const TrackClip& clip) const;

    // A press on empty lane space released with `translation` at `location` (content points).
    void clickEmptySpace(const Track& track, QPointF location, QSizeF translation, PointerKeys keys) const;
    // A card's move drag released: a lane move where allowed and possible, else a time move.
    void commitClipDrop(const TrackClip& clip, const Track& track, int fromLane, QSizeF translation) const;
    // A card's select drag, in content x, as seconds to the shared range controller.
    void selectChanged(double startX, double x) const;
    void selectEnded(double startX, double endX) const;
    void selectReset() const;

private:
    double seconds(double x) const;
};

} // namespace norvi::editor
