#pragma once

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Core/Protocols/PlayheadDriving.h"
#include "NorviEditorEngine/Models/Timeline/PlayheadFollowConfiguration.h"
#include "NorviEditorEngine/Models/Waveform/WaveformRenderingBackend.h"
#include "NorviEditorEngine/Views/Motion/ClockFade.h"
#include "NorviEditorEngine/Views/Motion/ViewTimer.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/PaneScrollSync.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RehostStatistics.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineKeys.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineLayout.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineWindows.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineZoom.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace norvi::editor {

class ClipRenderOverrideStore;
class FocalScrollView;
class GridlineView;
class PaneContentHost;
class PlayheadClipView;
class PlayheadView;
class RetainedBodyLayer;
class SyncedPaneScrollView;
class TimeRulerView;
class TrackListHeader;
class WaveformMetalOverlayView;

// The whole multitrack timeline: the corner header, the ruler, the track list and the lanes body in
// three synchronised panes, grids behind and over the clips, the range tint, the playhead and the
// waveform overlay. It scrolls and zooms around a focal point, keeps the playhead with playback (glides,
// loops, follow, scrub, drag auto-scroll), answers the timeline's keys while focus is in its branch and
// decides which rows and columns are built. Holds the engine weakly; main thread only. Delays and
// timers run on the engine's runtime. Its layout, scroll synchronisation and zoom are parts of their own.
class MultiTrackLayoutView final : public QWidget {
public:
    using DriverFactory = std::function<std::unique_ptr<PlayheadDriving>(QWidget* view)>;

    MultiTrackLayoutView(MultiTrackEngine::Runtime runtime, QWidget* parent = nullptr);
    ~MultiTrackLayoutView() override;

    // Parts other views reach.
    TimeRulerView& ruler() const { return *ruler_; }
    PaneContentHost& gutterHost() const { return *gutterHost_; }
    PaneContentHost& lanesHost() const { return *lanesHost_; }
    PaneContentHost& trailingGutterHost() const { return *trailingGutterHost_; }
    PaneContentHost& trailingBodyHost() const { return *trailingBodyHost_; }
    GridlineView& gridView() const { return *gridView_; }
    GridlineView& frontGridView() const { return *frontGridView_; }
    PlayheadView& playhead() const { return *playhead_; }
    FocalScrollView& bodyScroll() const { return *bodyScroll_; }
    SyncedPaneScrollView& rulerScroll() const { return *rulerScroll_; }
    SyncedPaneScrollView& gutterScroll() const { return *gutterScroll_; }
    QWidget& selectionView() const { return *selectionView_; }
    static constexpr double selectionFadeSeconds = 0.2;
    bool isSelectionFading() const { return selectionFade_.isFading(*selectionView_); }
    TrackListHeader* trackListHeader() const { return cornerHeader_; }
    WaveformMetalOverlayView& waveformOverlay() const { return *waveformOverlay_; }
    // Kept pixels of the lanes' viewport (backdrop, waveforms, lanes, front grid), shown while playing
    // with the overlay's waveforms (metal backend); hidden otherwise.
    RetainedBodyLayer& retainedBody() const { return *retainedBody_; }
    const std::shared_ptr<ClipRenderOverrideStore>& clipOverrides() const { return clipOverrides_; }
    TimelineWindows& windows() { return windows_; }

    // Inputs of the bridge. Geometry changes mark the view for layout.
    void setEngine(std::weak_ptr<MultiTrackEngine> engine) { engine_ = std::move(engine); }
    void setContentWidth(double value);
    void setLanesHeight(double value);
    void setTrailingHeight(double value);
    void setRulerHeight(double value);
    void setGutterWidth(double value);
    void setSelection(std::optional<TimeRange> value);
    void setBottomContentInset(double value);
    void setResolvedWaveformBackend(waveform_backend::Resolved backend);
    double contentWidth() const noexcept { return contentWidth_; }
    double lanesHeight() const noexcept { return lanesHeight_; }
    const std::optional<TimeRange>& selection() const noexcept { return selection_; }
    waveform_backend::Resolved resolvedWaveformBackend() const noexcept { return backend_; }

    double duration = 0;
    double zoomMin = 10, zoomMax = 20000;
    double pointsPerSecond = 80;
    std::optional<TimeRange> loopRange;
    double nudgeInterval = 1.0;
    bool isFollowing = true;
    PlayheadFollowConfiguration followConfiguration;
    double verticalZoom = 1.0;
    double verticalZoomMin = 1, verticalZoomMax = 4;
    std::function<void(std::optional<TimeRange>)> onSelectingRange = [](std::optional<TimeRange>) {};
    std::function<void(double)> setPointsPerSecond = [](double) {};
    std::function<void(double)> setVerticalZoom = [](double) {};
    // The gutter content's add-track action, offered by the corner header.
    std::function<void()> addTrackAction;
    // The display driver, made on the first start; a timer at the screen's rate by default.
    DriverFactory makeDriver;
    // Where the mouse is, in this view's coordinates (drag auto-scroll); the cursor by default.
    std::function<QPointF()> mouseLocation;

    // Expires when the view is torn down: for callbacks that may outlive it.
    std::weak_ptr<MultiTrackLayoutView*> weakHandle() const { return self_; }

    // Layout.
    void setNeedsLayout() { layout_.setNeedsLayout(); }
    void layoutIfNeeded() { layout_.layoutIfNeeded(); }
    void tearDown();

    // What the timeline bridge compares its inputs against: the signatures of the contents it hosted
    // last (none: host on the next update) and the zoom counters it turned into requests last.
    std::optional<std::size_t> lastLanesSignature, lastGutterSignature, lastTrailingSignature;
    std::optional<std::int64_t> lastClipsSignature;
    int lastZoomTick = 0, lastFitTick = 0;

    // Track list header and re-host statistics.
    void refreshTrackListHeader();
    void recordRehost(double elapsed, bool lanes, bool gutter);

    // Selection and engine actions.
    void previewSelection(double from, double to);
    void endSelectionPreview();
    void commitSelectRange(double from, double to);
    void performSeek(double toTime, bool animated);

    // Zoom.
    TimelineZoom& timelineZoom() { return zoom_; }
    const TimelineZoom& timelineZoom() const { return zoom_; }
    void applyZoom(double toPPS, double focalTime, double viewportX) {
        zoom_.applyZoom(toPPS, focalTime, viewportX);
    }
    bool isSynchronousPresentation() const;

    // Playhead.
    void place(double at, bool animated);
    void refreshPlayhead();
    void setPlaying(bool playing);
    void tick();
    void revealPlayhead(bool animated);
    void setFollowing(bool following);
    void liveScrub(double centerX);
    void beginDragAutoScroll();
    void endDragAutoScroll();
    bool isPlaying() const noexcept { return isPlaying_; }
    bool isDragging() const noexcept { return isDragging_; }
    bool isAutoScrolling() const noexcept { return isAutoScrolling_; }
    bool isAnimatingSeek() const noexcept { return isAnimatingSeek_; }
    bool isAnimatingLoopBack() const noexcept { return isAnimatingLoopBack_; }
    double smoothedTime() const noexcept { return smoothedTime_; }
    PlayheadDriving* driver() const { return driver_.get(); }

    // Keys.
    TimelineKeys& keys() { return keys_; }
    // True when the key press matched a binding and was handled (and so swallowed).
    bool handleMonitoredKeyDown(QObject* receiver, const QKeyEvent& event);
    void dispatch(TimelineShortcut action);

    // Virtualisation.
    void updateRowVirtualization();
    void updateColumnVirtualization();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class PaneScrollSync;
    friend class TimelineLayout;
    friend class TimelineZoom;

    void setUp();
    void positionSelection();
    void placeTint();
    void refreshTintColor();
    void showSelectionTint(double lo, double hi);
    void suspendSynchronousPresentation();
    void setUpRetainedBody();
    void refreshRetainedBody();
    // What the retained body's kept pixels depend on.
    std::size_t retainedSignature() const;
    bool retainsBody() const;
    std::shared_ptr<MultiTrackEngine> engine() const { return engine_.lock(); }
    double now() const { return timers_.now(); }

    // Playhead.
    double playerTime() const;
    void placeFrame(double x, bool animated, double seconds = 0.18);
    void repositionPlayheadForScroll();
    void startPlayhead();
    void animateSeek(double toTime);
    void animateLoopBack(double loopStart, double loopEnd);
    std::optional<double> followTarget(double playheadX) const;
    void followPlayhead(double at);
    void autoScroll(double toX);
    void dragAutoScrollTick();

    // Keys.
    void performShortcut(TimelineShortcut action);

    MultiTrackEngine::Runtime runtime_;
    std::weak_ptr<MultiTrackEngine> engine_;
    ViewTimer timers_; // the clock reader and the zoom-restore delay
    ViewTimer restorePresentation_, dragScrollTimer_, glide_, seekDone_, pausedSeekDone_, loopBackDone_,
        autoScrollDone_;
    // A cleared selection's tint fades out (0.2 s ease-in-out) where it was.
    ClockFade selectionFade_;
    bool fadesInNextSelection_ = false; // the selection a commit asked for fades in as it arrives
    std::optional<TimeRange> fadingTint_;

    QWidget* corner_ = nullptr;
    TrackListHeader* cornerHeader_ = nullptr;
    SyncedPaneScrollView* rulerScroll_ = nullptr;
    TimeRulerView* ruler_ = nullptr;
    SyncedPaneScrollView* gutterScroll_ = nullptr;
    PaneContentHost* gutterHost_ = nullptr;
    PaneContentHost* trailingGutterHost_ = nullptr;
    FocalScrollView* bodyScroll_ = nullptr;
    PaneContentHost* lanesHost_ = nullptr;
    PaneContentHost* trailingBodyHost_ = nullptr;
    QWidget* selectionView_ = nullptr;
    GridlineView* gridView_ = nullptr;
    GridlineView* frontGridView_ = nullptr;
    PlayheadClipView* playheadClip_ = nullptr;
    PlayheadView* playhead_ = nullptr;
    WaveformMetalOverlayView* waveformOverlay_ = nullptr;
    RetainedBodyLayer* retainedBody_ = nullptr;
    std::shared_ptr<ClipRenderOverrideStore> clipOverrides_;

    waveform_backend::Resolved backend_ = waveform_backend::Resolved::shapeLayers;
    double contentWidth_ = 0, lanesHeight_ = 0, trailingHeight_ = 0, rulerHeight_ = 24, gutterWidth_ = 200;
    double bottomContentInset_ = 0;
    std::optional<TimeRange> selection_;
    std::optional<TimeRange> previewRange_; // a range being dragged, shown over the committed one
    std::optional<std::size_t> lastTrackListHeaderSignature_;

    RehostStatistics rehosts_;

    TimelineWindows windows_;
    TimelineLayout layout_{*this};
    PaneScrollSync scrolls_{*this};
    TimelineZoom zoom_{*this, runtime_.main, runtime_.clock};

    TimelineKeys keys_;

    std::unique_ptr<PlayheadDriving> driver_;
    bool isPlaying_ = false, isDragging_ = false, reachedEnd_ = false, loopFired_ = false;
    bool isAnimatingLoopBack_ = false, isAnimatingSeek_ = false, isAnimatingPausedSeek_ = false;
    static constexpr double handleWidth = 12;
    double smoothedTime_ = 0, lastTickHost_ = 0;
    bool isAutoScrolling_ = false;

    std::shared_ptr<MultiTrackLayoutView*> self_; // weak handles of queued work
};

} // namespace norvi::editor
