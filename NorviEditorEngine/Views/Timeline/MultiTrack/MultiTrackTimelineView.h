#pragma once

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Models/Timeline/PlayheadFollowConfiguration.h"
#include "NorviEditorEngine/Models/Timeline/TimelineKeyBindings.h"
#include "NorviEditorEngine/Models/Waveform/WaveformRenderingBackend.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ClosedRange.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/TrailingLanes.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ValueBinding.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackGutterContent.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackLanesContent.h"

#include <QColor>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace norvi::editor {

class MultiTrackLayoutView;

// The adapter between the editor view and its layout view: makes the layout view once (resolving the
// waveform backend and wiring the shared scroller and range controller), then pushes every input in a
// fixed order, re-hosting panes only on a new signature and rebuilding overlay snapshots only when
// the clips changed. Keeps no state of its own: what it compares against lives in the layout view.
struct MultiTrackTimelineView {
    std::shared_ptr<MultiTrackEngine> engine;
    ValueBinding<double> pointsPerSecond;
    double duration = 0;
    double contentWidth = 0;
    double lanesHeight = 0;
    double rulerHeight = 24;
    double gutterWidth = 200;
    double bottomContentInset = 0;
    ClosedRange<double> zoomRange{10, 20000};
    PlayheadFollowConfiguration followConfiguration;
    double nudgeInterval = 1.0;
    std::function<void(std::optional<TimeRange>)> onSelectingRange = [](std::optional<TimeRange>) {};
    QColor playheadColor;
    int zoomToSelectionTick = 0;
    int zoomToFitTick = 0;
    std::function<void(const kadro::Uuid&)> onRenameMarker = [](const kadro::Uuid&) {};
    MultiTrackLanesContent lanes;
    MultiTrackGutterContent gutter;
    std::shared_ptr<EdgeAutoScroller> edgeScroller;
    std::shared_ptr<RangeSelectionController> rangeSelection;
    TimelineKeyBindings keyBindings = TimelineKeyBindings::defaultBindings();
    double verticalZoom = 1;
    ClosedRange<double> verticalZoomRange{0.5, 3};
    std::function<void(double)> setVerticalZoom = [](double) {};
    WaveformRenderingBackend waveformBackend = WaveformRenderingBackend::automatic;
    std::optional<TrailingLanes> trailingLanes;

    // A new layout view, its backend resolved from `environment` once and for all.
    std::unique_ptr<MultiTrackLayoutView> makeView(
        MultiTrackEngine::Runtime runtime,
        const std::map<std::string, std::string>& environment = waveform_backend::processEnvironment()) const;
    void update(MultiTrackLayoutView& view) const;
    static void dismantle(MultiTrackLayoutView& view);

private:
    bool hostLanes(MultiTrackLayoutView& view) const;
    bool hostGutter(MultiTrackLayoutView& view) const;
    void hostTrailing(MultiTrackLayoutView& view) const;
    void refreshOverlay(MultiTrackLayoutView& view) const;
    void pushTimeline(MultiTrackLayoutView& view) const;
};

} // namespace norvi::editor
