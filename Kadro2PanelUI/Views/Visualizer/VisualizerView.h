#pragma once
// The visualiser screen: a header (source, original toggle, analysis status, transport bar, timecode,
// zoom sliders), the engine's timeline with the interaction and marker overlays and the track list
// toolbar (a placeholder while the lanes load anew), the clip inspector's host at its trailing edge and
// a bottom bar (steps, home, back, next). Its logic is the `VisualizerModel`; the widgets follow it and
// the shared objects one queued step after each change.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerModel.h"

#include "KadroShared/Core/Async/Clock.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackView.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace norvi::editor {
class EditorControlFramesObserver;
class MultiTrackView;
} // namespace norvi::editor

namespace kadro {

class AnalysisBackgroundStatus;
class AnalysisGatedNext;
class ChromeButton;
class MarkerLayer;
class NextButton;
class OriginalToggleButton;
class RebuildingPlaceholder;
class StepBar;
class TimecodeReadout;
class TimelineInteractionLayer;
class TrackActions;
class TrackListToolbar;
class TransportControls;
class ZoomSliders;

class VisualizerView final : public QWidget {
public:
    struct Callbacks {
        std::function<void()> onToggleOriginal;
        std::function<void()> onShowSource;
        // Track renaming and creation (the header menu, the add-track action); none removes them.
        TrackActions* trackActions = nullptr;
        // The invisible host the track dialogs are presented from, made once over the track actions.
        std::function<QWidget*(QWidget& screen, TrackActions& actions)> makeTrackSheetsHost;
        std::function<void()> onStopAnalysis; // none: no stop button
        std::function<void()> onPrevious;     // none: no Back button
        std::function<void()> onNext;
        // The clip inspector's host over the timeline area's trailing edge; none: no inspector.
        std::function<QWidget*(QWidget& timelineArea)> makeClipPanelHost;
    };

    static constexpr int headerHeight = 50, titleWidth = 240, titleSpacing = 8, sourceMinimumWidth = 44;

    VisualizerView(VisualizerModel::Parts parts, bool keysEnabled, ImportSettings settings, Callbacks callbacks,
                   norvi::editor::MultiTrackEngine::Runtime runtime, std::shared_ptr<Clock> clock,
                   QWidget* parent = nullptr);
    ~VisualizerView() override;

    VisualizerModel& model() const { return *model_; }
    bool handle(const VisualizerKey& key) { return model_->handle(key); }

    // Parts for tests and the render program.
    QWidget& header() const;
    QWidget& timelineArea() const;
    ChromeButton& sourceButton() const { return *source_; }
    OriginalToggleButton* originalToggle() const { return original_; }
    AnalysisBackgroundStatus* analysisStatus() const { return status_; }
    TransportControls& transportControls() const { return *transportControls_; }
    TimecodeReadout& timecode() const { return *timecode_; }
    ZoomSliders& zoomSliders() const { return *zoomSliders_; }
    norvi::editor::MultiTrackView& timeline() const { return *timeline_; }
    TimelineInteractionLayer& interactionLayer() const { return *interactionLayer_; }
    MarkerLayer& markerLayer() const { return *markerLayer_; }
    TrackListToolbar& toolbar() const { return *toolbar_; }
    RebuildingPlaceholder& placeholder() const { return *placeholder_; }
    StepBar& bottomBar() const { return *bottomBar_; }
    ChromeButton* backButton() const { return back_; }
    QWidget& nextButton() const;
    QWidget* sheetsHost() const { return sheetsHost_; }
    QWidget* clipPanelHost() const { return clipPanelHost_; }
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Header;
    class TimelineArea;

    QWidget* makeHeader();
    QWidget* makeBottomBar();
    void makeTimeline(norvi::editor::MultiTrackEngine::Runtime runtime, std::shared_ptr<Clock> clock);
    void placeTimeline();
    void fitTitleGroup();
    norvi::editor::MultiTrackView::Options timelineOptions() const;
    void refreshOverlays();

    std::unique_ptr<VisualizerModel> model_;
    Callbacks callbacks_;
    Header* header_ = nullptr;
    ChromeButton* source_ = nullptr;
    OriginalToggleButton* original_ = nullptr;
    AnalysisBackgroundStatus* status_ = nullptr;
    TransportControls* transportControls_ = nullptr;
    TimecodeReadout* timecode_ = nullptr;
    ZoomSliders* zoomSliders_ = nullptr;
    QWidget* sheetsHost_ = nullptr;
    TimelineArea* area_ = nullptr;
    norvi::editor::MultiTrackView* timeline_ = nullptr;
    TimelineInteractionLayer* interactionLayer_ = nullptr;
    MarkerLayer* markerLayer_ = nullptr;
    TrackListToolbar* toolbar_ = nullptr;
    RebuildingPlaceholder* placeholder_ = nullptr;
    QWidget* clipPanelHost_ = nullptr;
    StepBar* bottomBar_ = nullptr;
    ChromeButton* back_ = nullptr;
    NextButton* plainNext_ = nullptr;
    AnalysisGatedNext* gatedNext_ = nullptr;
    std::unique_ptr<norvi::editor::EditorControlFramesObserver> controlFrames_;
    QueuedRefresh modelRefresh_, projectRefresh_, adapterRefresh_, interactionRefresh_;
    std::unique_ptr<QueuedRefresh> analysisRefresh_;
};

} // namespace kadro
