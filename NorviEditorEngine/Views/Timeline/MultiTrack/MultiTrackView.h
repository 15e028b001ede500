#pragma once

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Views/QueuedRefresh.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackTimelineView.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace norvi::editor {

class MultiTrackLayoutView;

// The editor's one public entry into its timeline: given an engine and options it shows the engine as
// a multitrack editor (ruler, track list, lanes with clip cards, grid, playhead) through one layout
// view, and lays a draggable divider over the boundary between the track list and the lanes. It is
// evaluated again, one queued step after each change notice of the engine, and builds both pane
// contents and the bridge afresh every time; their signatures keep the panes from re-hosting.
class MultiTrackView final : public QWidget {
public:
    struct Options {
        WaveformRenderMode renderMode = WaveformRenderMode::minMax;
        ClosedRange<double> zoomRange{0.48, 2400};
        ClosedRange<double> verticalZoomRange{0.5, 3.0};
        double cardHeight = 68;
        double rulerHeight = 40;
        double gutterWidth = 210;
        double bottomContentInset = 0;
        bool allowsClipHorizontalMove = false;
        bool allowsClipLaneMove = false;
        PlayheadFollowConfiguration followConfiguration;
        int zoomToSelectionTick = 0;
        int zoomToFitTick = 0;
        TimelineKeyBindings keyBindings = TimelineKeyBindings::defaultBindings();
        double nudgeInterval = 1.0;
        MultiTrackLanesContent::DimRanges laneDimRanges;
        WaveformRenderingBackend waveformBackend = WaveformRenderingBackend::automatic;
        std::vector<TrackCategory> trackCategories;
        std::vector<TrackMenuAction> trackMenuActions;
        std::function<void()> onAddTrack;
        std::function<void(const kadro::Uuid&)> onRenameMarker;
        std::function<void(std::optional<TimeRange>)> onSelectingRange;
        std::optional<TrailingLanes> trailingLanes;
    };

    // Without a vertical-zoom or panel-width binding the view keeps its own (1.0, the gutter width).
    MultiTrackView(std::shared_ptr<MultiTrackEngine> engine, ValueBinding<double> pointsPerSecond,
                   std::optional<ValueBinding<double>> verticalZoom,
                   std::optional<ValueBinding<double>> trackPanelWidth, Options options,
                   MultiTrackEngine::Runtime runtime, QWidget* parent = nullptr);
    ~MultiTrackView() override;

    // New arguments for the same view: its own state (zoom, width, controllers) stays.
    void setOptions(Options options);
    const Options& options() const noexcept { return options_; }
    // Runs the evaluation now instead of on the next turn.
    void evaluate();

    MultiTrackLayoutView* layoutView() const noexcept { return layout_.get(); }
    QWidget& divider() const noexcept;
    // The width laid out: the binding's or the owned value, clamped to 160 ... 400.
    double trackPanelWidth() const;
    double verticalZoom() const;
    const std::shared_ptr<EdgeAutoScroller>& edgeScroller() const noexcept { return edgeScroller_; }
    const std::shared_ptr<RangeSelectionController>& rangeSelection() const noexcept {
        return rangeSelection_;
    }
    bool isHoveringResizeDivider() const noexcept { return isHoveringDivider_; }
    const std::optional<double>& resizeStartWidth() const noexcept { return resizeStartWidth_; }
    // The bridge value of the last evaluation.
    const MultiTrackTimelineView& bridge() const noexcept { return bridge_; }

    // The divider's gestures, in its own coordinates' terms: translation from the press.
    void dividerHovered(bool inside);
    void dividerDragged(double translationX);
    void dividerReleased();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Divider;

    void evaluateSoon();
    MultiTrackTimelineView makeBridge();
    void setTrackPanelWidth(double width);
    void placeChildren();

    std::shared_ptr<MultiTrackEngine> engine_;
    ValueBinding<double> pointsPerSecond_;
    std::optional<ValueBinding<double>> externalVerticalZoom_, externalTrackPanelWidth_;
    Options options_;
    MultiTrackEngine::Runtime runtime_;
    std::shared_ptr<EdgeAutoScroller> edgeScroller_ = std::make_shared<EdgeAutoScroller>();
    std::shared_ptr<RangeSelectionController> rangeSelection_ = std::make_shared<RangeSelectionController>();
    double ownedVerticalZoom_ = 1.0;
    double ownedTrackPanelWidth_;
    std::optional<double> resizeStartWidth_;
    bool isHoveringDivider_ = false;
    MultiTrackTimelineView bridge_;
    std::unique_ptr<MultiTrackLayoutView> layout_;
    Divider* divider_ = nullptr;
    kadro::ObservableObject::Token engineToken_ = 0;
    QueuedRefresh evaluation_{this, [this] { evaluate(); }};
    std::shared_ptr<MultiTrackView*> self_;
};

} // namespace norvi::editor
