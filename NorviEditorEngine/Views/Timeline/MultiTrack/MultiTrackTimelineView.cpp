#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackTimelineView.h"

#include "KadroShared/Core/Utils/LogChannel.h"
#include "NorviEditorEngine/Views/Playhead/PlayheadView.h"
#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackGutterPane.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackLanesPane.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"
#include "NorviEditorEngine/Views/Timeline/Ruler/TimeRulerView.h"
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderOverrideStore.h"
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderSnapshotBuilder.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalContext.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include <chrono>

namespace norvi::editor {

namespace {

const char* backendName(waveform_backend::Resolved backend) {
    return backend == waveform_backend::Resolved::metal ? "metal" : "shapeLayers";
}

const char* requestedName(WaveformRenderingBackend backend) {
    switch (backend) {
    case WaveformRenderingBackend::automatic:
        return "automatic";
    case WaveformRenderingBackend::metal:
        return "metal";
    case WaveformRenderingBackend::shapeLayers:
        break;
    }
    return "shapeLayers";
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The pane a host shows, made on its first use.
template <class Pane> Pane& paneOf(PaneContentHost& host) {
    if (auto* pane = dynamic_cast<Pane*>(host.content())) return *pane;
    auto* pane = new Pane(host);
    host.setContent(pane);
    return *pane;
}

} // namespace

std::unique_ptr<MultiTrackLayoutView>
MultiTrackTimelineView::makeView(MultiTrackEngine::Runtime runtime,
                                 const std::map<std::string, std::string>& environment) const {
    auto view = std::make_unique<MultiTrackLayoutView>(std::move(runtime));
    view->setPointsPerSecond = pointsPerSecond.set;
    view->setVerticalZoom = setVerticalZoom;
    const bool metalAvailable = WaveformMetalContext::shared() != nullptr;
    const auto resolved = waveform_backend::resolve(waveformBackend, metalAvailable, environment);
    view->setResolvedWaveformBackend(resolved);
    const auto variable = environment.find("NORVIEDITOR_WAVEFORM_BACKEND");
    static const kadro::LogChannel log("NorviEditorEngine", "waveform-backend");
    log.info(std::string("waveform backend resolved: ") + backendName(resolved) +
             " (requested: " + requestedName(waveformBackend) +
             ", env: " + (variable == environment.end() ? std::string("unset") : variable->second) +
             ", metalAvailable: " + (metalAvailable ? "1" : "0") + ")");

    // The shared controllers reach the view weakly: they may outlive it.
    const std::weak_ptr<MultiTrackLayoutView*> weak = view->weakHandle();
    const auto on = [weak](auto act) {
        return [weak, act](auto... args) {
            if (const auto view = weak.lock()) act(**view, args...);
        };
    };
    if (edgeScroller) {
        edgeScroller->onBegin = on([](MultiTrackLayoutView& v) { v.beginDragAutoScroll(); });
        edgeScroller->onEnd = on([](MultiTrackLayoutView& v) { v.endDragAutoScroll(); });
    }
    if (rangeSelection) {
        rangeSelection->onPreview =
            on([](MultiTrackLayoutView& v, double a, double b) { v.previewSelection(a, b); });
        rangeSelection->onCommit =
            on([](MultiTrackLayoutView& v, double a, double b) { v.commitSelectRange(a, b); });
        rangeSelection->onClear = on([](MultiTrackLayoutView& v) { v.endSelectionPreview(); });
    }
    return view;
}

void MultiTrackTimelineView::dismantle(MultiTrackLayoutView& view) {
    view.tearDown();
}

void MultiTrackTimelineView::update(MultiTrackLayoutView& view) const {
    const auto start = std::chrono::steady_clock::now();
    const bool lanesHosted = hostLanes(view);
    const bool gutterHosted = hostGutter(view);
    if (lanesHosted || gutterHosted) view.recordRehost(secondsSince(start), lanesHosted, gutterHosted);
    hostTrailing(view);
    if (view.resolvedWaveformBackend() == waveform_backend::Resolved::metal) refreshOverlay(view);
    view.setEngine(engine);
    view.refreshTrackListHeader();
    pushTimeline(view);
}

bool MultiTrackTimelineView::hostLanes(MultiTrackLayoutView& view) const {
    const std::size_t signature = lanes.contentSignature();
    if (view.lastLanesSignature == signature) return false;
    MultiTrackLanesContent hosted = lanes;
    hosted.rowWindow = &view.windows().rowWindow();
    hosted.columnWindow = &view.windows().columnWindow();
    hosted.waveformBackend = view.resolvedWaveformBackend();
    hosted.clipOverrides = view.clipOverrides();
    paneOf<MultiTrackLanesPane>(view.lanesHost()).host(std::move(hosted));
    view.lastLanesSignature = signature;
    return true;
}

bool MultiTrackTimelineView::hostGutter(MultiTrackLayoutView& view) const {
    const std::size_t signature = gutter.contentSignature();
    if (view.lastGutterSignature == signature) return false;
    MultiTrackGutterContent hosted = gutter;
    hosted.rowWindow = &view.windows().gutterRowWindow();
    hosted.waveformBackend = view.resolvedWaveformBackend();
    view.addTrackAction = hosted.onAddTrack;
    paneOf<MultiTrackGutterPane>(view.gutterHost()).host(std::move(hosted));
    view.lastGutterSignature = signature;
    return true;
}

void MultiTrackTimelineView::hostTrailing(MultiTrackLayoutView& view) const {
    if (trailingLanes && view.lastTrailingSignature == trailingLanes->signature) return;
    if (!trailingLanes) {
        if (!view.lastTrailingSignature) return;
        view.trailingGutterHost().setContent(new QWidget);
        view.trailingBodyHost().setContent(new QWidget);
        view.lastTrailingSignature.reset();
        return;
    }
    view.trailingGutterHost().setContent(trailingLanes->gutter ? trailingLanes->gutter() : new QWidget);
    view.trailingBodyHost().setContent(trailingLanes->body ? trailingLanes->body() : new QWidget);
    view.lastTrailingSignature = trailingLanes->signature;
}

void MultiTrackTimelineView::refreshOverlay(MultiTrackLayoutView& view) const {
    WaveformMetalOverlayView& overlay = view.waveformOverlay();
    const std::int64_t signature = ClipRenderSnapshotBuilder::signature(lanes.tracks);
    if (view.lastClipsSignature != signature) {
        overlay.setSnapshots(ClipRenderSnapshotBuilder::snapshots(lanes.tracks, overlay.snapshots()));
        view.lastClipsSignature = signature;
        view.clipOverrides()->commitLanded();
    }
    overlay.setRenderMode(lanes.renderMode);
    overlay.setDisplayScale(lanes.waveformDisplayScale);
    overlay.setRowHeight(lanes.cardHeight);
}

// Every other input, in the order the receivers expect; each redraws only on a real change.
void MultiTrackTimelineView::pushTimeline(MultiTrackLayoutView& view) const {
    const double pps = pointsPerSecond.get ? pointsPerSecond.get() : view.pointsPerSecond;
    view.duration = duration;
    view.zoomMin = zoomRange.lower;
    view.zoomMax = zoomRange.upper;
    if (view.pointsPerSecond != pps) (view.pointsPerSecond = pps, view.setNeedsLayout());
    view.isFollowing = engine->isFollowingPlayhead();
    view.followConfiguration = followConfiguration;
    view.nudgeInterval = nudgeInterval;
    view.loopRange = engine->isLooping() ? engine->selection() : std::nullopt;

    TimeRulerView& ruler = view.ruler();
    ruler.setPointsPerSecond(pps);
    ruler.setTotalDuration(duration);
    view.onSelectingRange = onSelectingRange;
    ruler.setSelection(engine->selection());
    ruler.setMarkers(engine->markers());
    ruler.onRenameMarker = onRenameMarker;
    ruler.setGridMode(engine->gridMode());
    ruler.setTempo(engine->tempo());

    view.gridView().setPointsPerSecond(pps);
    view.gridView().setRowHeight(lanes.cardHeight);
    GridlineView& front = view.frontGridView();
    front.setSnapInterval(engine->snapInterval());
    front.setPointsPerSecond(pps);
    front.setGridMode(engine->gridMode());
    front.setTempo(engine->tempo());
    front.setGridDivision(engine->gridDivision());
    view.playhead().setColor(playheadColor);
    view.playhead().update();

    view.setSelection(engine->selection());
    view.setContentWidth(contentWidth);
    view.setLanesHeight(lanesHeight);
    view.setTrailingHeight(lanes.cardHeight * (trailingLanes ? trailingLanes->count : 0));
    view.setRulerHeight(rulerHeight);
    view.setGutterWidth(gutterWidth);
    view.setBottomContentInset(bottomContentInset);
    view.keys().setBindings(keyBindings);
    view.setVerticalZoom = setVerticalZoom;
    view.verticalZoom = verticalZoom;
    view.verticalZoomMin = verticalZoomRange.lower;
    view.verticalZoomMax = verticalZoomRange.upper;
    view.updateRowVirtualization();
    view.updateColumnVirtualization();
    view.setPlaying(engine->isPlaying());
    if (zoomToSelectionTick != view.lastZoomTick) {
        view.lastZoomTick = zoomToSelectionTick;
        view.timelineZoom().requestZoomToSelection();
    }
    if (zoomToFitTick != view.lastFitTick) {
        view.lastFitTick = zoomToFitTick;
        view.timelineZoom().requestZoomToFit();
    }
}

} // namespace norvi::editor
