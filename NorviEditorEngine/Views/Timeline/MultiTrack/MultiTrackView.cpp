/*
 * Gathers the engine's state, the options and the zoom and width values into one bridge value and
 * pushes it into a single layout view. Changes run through evaluate, which rebuilds the bridge,
 * updates the layout view and places the children: setOptions and a divider drag call it at once,
 * while engine notices and zoom writes queue it. A plain resize only places the children. Vertical
 * zoom and panel width come from the caller's binding when one was given, otherwise from the
 * view's own fields.
 */
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackView.h"

#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/TimelineHeaderMetrics.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>

#include <algorithm>

namespace norvi::editor {

// The transparent strip over the boundary between the track list and the lanes.
class MultiTrackView::Divider final : public QWidget {
public:
    explicit Divider(MultiTrackView& view) : QWidget(&view), view_(view) {
        setAttribute(Qt::WA_Hover);
        setAccessibleName("Track panel width");
        setToolTip("Drag to resize the track list");
    }

protected:
    void enterEvent(QEnterEvent*) override { view_.dividerHovered(true); }
    void leaveEvent(QEvent*) override { view_.dividerHovered(false); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return event->ignore();
        pressGlobalX_ = event->globalPosition().x();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Measured in global coordinates because the strip itself moves with the boundary during
        // the drag, which would shift positions local to it.
        const double travel = event->globalPosition().x() - pressGlobalX_;
        // Travel under one point does not start a drag, so a plain click leaves the width alone.
        // Once dragging, smaller travel is still reported, so the boundary can return to where it
        // began.
        if (!dragging_ && std::abs(travel) < 1) return;
        dragging_ = true;
        view_.dividerDragged(travel);
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        // Only a press that became a drag reports a release; the exchange also readies the flag
        // for the next press.
        if (std::exchange(dragging_, false)) view_.dividerReleased();
    }

private:
    MultiTrackView& view_;
    double pressGlobalX_ = 0;
    bool dragging_ = false;
};

// options_ is declared before ownedTrackPanelWidth_, so the gutter width is read from the member
// already filled, not from the moved-from argument. self_ holds a plain pointer to the view;
// callbacks keep weak references to it and can tell when the view is gone.
MultiTrackView::MultiTrackView(std::shared_ptr<MultiTrackEngine> engine, ValueBinding<double> pointsPerSecond,
                               std::optional<ValueBinding<double>> verticalZoom,
                               std::optional<ValueBinding<double>> trackPanelWidth, Options options,
                               MultiTrackEngine::Runtime runtime, QWidget* parent)
    : QWidget(parent), engine_(std::move(engine)), pointsPerSecond_(std::move(pointsPerSecond)),
      externalVerticalZoom_(std::move(verticalZoom)), externalTrackPanelWidth_(std::move(trackPanelWidth)),
      options_(std::move(options)), runtime_(std::move(runtime)), ownedTrackPanelWidth_(options_.gutterWidth),
      self_(std::make_shared<MultiTrackView*>(this)) {
    engineToken_ = engine_->observe([this] { evaluateSoon(); });
    bridge_ = makeBridge();
    layout_ = bridge_.makeView(runtime_);
    layout_->setParent(this);
    layout_->show();
    // Needed before placeChildren, which sets the divider's geometry and raises it. Qt's parent
    // ownership deletes it with the view.
    divider_ = new Divider(*this);
    bridge_.update(*layout_);
    placeChildren();
}

MultiTrackView::~MultiTrackView() {
    // The observer captures a bare `this`, so it is removed before anything is torn down.
    engine_->stopObserving(engineToken_);
    if (layout_) MultiTrackTimelineView::dismantle(*layout_);
    // The layout view is also a Qt child; destroying it here takes it off the child list before
    // QWidget's destructor deletes what remains there.
    layout_.reset();
}

QWidget& MultiTrackView::divider() const noexcept {
    return *divider_;
}

void MultiTrackView::setOptions(Options options) {
    // A new gutterWidth does not move the boundary: it seeds the owned width in the constructor
    // only.
    options_ = std::move(options);
    evaluate();
}

// Clamps on reading and leaves the stored value as it is: a binding holding 500 is laid out at 400
// and still holds 500.
double MultiTrackView::trackPanelWidth() const {
    const double stored = externalTrackPanelWidth_ ? externalTrackPanelWidth_->get() : ownedTrackPanelWidth_;
    const auto range = TimelineHeaderMetrics::trackPanelWidthRange;
    return std::clamp(stored, range.lower, range.upper);
}

double MultiTrackView::verticalZoom() const {
    return externalVerticalZoom_ ? externalVerticalZoom_->get() : ownedVerticalZoom_;
}

// Stores the width without laying anything out; dividerDragged evaluates afterwards.
void MultiTrackView::setTrackPanelWidth(double width) {
    if (externalTrackPanelWidth_)
        externalTrackPanelWidth_->set(width);
    else
        ownedTrackPanelWidth_ = width;
}

// The engine announces a change before it stores it: the evaluation runs one turn later.
void MultiTrackView::evaluateSoon() {
    evaluation_.request();
}

void MultiTrackView::evaluate() {
    bridge_ = makeBridge();
    bridge_.update(*layout_);
    placeChildren();
}

MultiTrackTimelineView MultiTrackView::makeBridge() {
    const MultiTrackEngine& engine = *engine_;
    // The timeline ends at the latest clip end, not at a sum of lengths. Clips ending at 4 and 6.5
    // seconds give 6.5, which at 100 points per second is 650 points wide; without clips both are
    // 0.
    double duration = 0;
    for (const Track& track : engine.tracks())
        for (const TrackClip& clip : track.clips)
            duration = std::max(duration, clip.endTime());
    const double pps = pointsPerSecond_.get();
    // Both panes get this same height so their rows line up. A card height of 68 at zoom 1.5 gives
    // 102, and three tracks then make the lanes 306 high.
    const double rowHeight = options_.cardHeight * verticalZoom();

    MultiTrackLanesContent lanes;
    lanes.tracks = engine.tracks();
    lanes.timelineWidth = pps * duration;
    lanes.pointsPerSecond = pps;
    lanes.renderMode = options_.renderMode;
    lanes.waveformDisplayScale = engine.waveformDisplayScale();
    lanes.selectedClipID = engine.selectedClipID();
    lanes.selectedTrackIDs = engine.selectedTrackIDs();
    lanes.cardHeight = rowHeight;
    lanes.allowsClipHorizontalMove = options_.allowsClipHorizontalMove;
    lanes.allowsClipLaneMove = options_.allowsClipLaneMove;
    lanes.laneDimRanges = options_.laneDimRanges;
    lanes.orderVersion = engine.orderVersion();
    lanes.engine = engine_;
    lanes.edgeScroller = edgeScroller_;
    lanes.rangeSelection = rangeSelection_;

    MultiTrackGutterContent gutter;
    gutter.engine = engine_;
    gutter.tracks = lanes.tracks;
    gutter.selectedTrackIDs = lanes.selectedTrackIDs;
    gutter.mutedTrackIDs = engine.mutedTrackIDs();
    gutter.soloedTrackIDs = engine.soloedTrackIDs();
    gutter.faderDB = engine.faderDB();
    gutter.trackCategories = options_.trackCategories;
    gutter.trackMenuActions = options_.trackMenuActions;
    gutter.cardHeight = rowHeight;
    gutter.orderVersion = lanes.orderVersion;
    gutter.edgeScroller = edgeScroller_;
    gutter.onAddTrack = options_.onAddTrack;

    MultiTrackTimelineView bridge;
    bridge.engine = engine_;
    std::weak_ptr<MultiTrackView*> weak = self_;
    // The caller's setter runs first, then the evaluation is queued to read the new value back.
    // The setter is held by copy, so a write still reaches the binding after the view is gone;
    // just the evaluation is dropped.
    bridge.pointsPerSecond = {pointsPerSecond_.get, [weak, set = pointsPerSecond_.set](double value) {
                                  set(value);
                                  if (const auto view = weak.lock()) (*view)->evaluateSoon();
                              }};
    bridge.duration = duration;
    // Width and track count are taken from `lanes` here because it is moved into the bridge
    // further down.
    bridge.contentWidth = lanes.timelineWidth;
    bridge.lanesHeight = double(lanes.tracks.size()) * rowHeight;
    bridge.rulerHeight = options_.rulerHeight;
    bridge.gutterWidth = trackPanelWidth();
    bridge.bottomContentInset = options_.bottomContentInset;
    bridge.zoomRange = options_.zoomRange;
    bridge.followConfiguration = options_.followConfiguration;
    bridge.nudgeInterval = options_.nudgeInterval;
    // The option may be an empty function, and calling one throws; the wrapper gives the bridge a
    // callback that does nothing in that case.
    bridge.onSelectingRange = [forward = options_.onSelectingRange](std::optional<TimeRange> range) {
        if (forward) forward(range);
    };
    bridge.playheadColor = EditorInk::playhead();
    bridge.zoomToSelectionTick = options_.zoomToSelectionTick;
    bridge.zoomToFitTick = options_.zoomToFitTick;
    bridge.onRenameMarker = [forward = options_.onRenameMarker](const kadro::Uuid& id) {
        if (forward) forward(id);
    };
    bridge.lanes = std::move(lanes);
    bridge.gutter = std::move(gutter);
    bridge.edgeScroller = edgeScroller_;
    bridge.rangeSelection = rangeSelection_;
    bridge.keyBindings = options_.keyBindings;
    bridge.verticalZoom = verticalZoom();
    bridge.verticalZoomRange = options_.verticalZoomRange;
    // Unlike the horizontal zoom, nothing is written once the view is gone, since both the binding
    // and the owned value live in the view.
    bridge.setVerticalZoom = [weak](double value) {
        const auto view = weak.lock();
        if (!view) return;
        MultiTrackView& self = **view;
        if (self.externalVerticalZoom_)
            self.externalVerticalZoom_->set(value);
        else
            self.ownedVerticalZoom_ = value;
        self.evaluateSoon();
    };
    bridge.waveformBackend = options_.waveformBackend;
    bridge.trailingLanes = options_.trailingLanes;
    return bridge;
}

void MultiTrackView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

// The divider is 8 points wide, centred on the boundary, as tall as the editor.
void MultiTrackView::placeChildren() {
    layout_->setGeometry(rect());
    const double w = trackPanelWidth(), half = TimelineHeaderMetrics::trackPanelResizeHandleWidth / 2;
    // A panel width of 210 puts the left edge at 206, so the strip covers 206 to 214.
    divider_->setGeometry(int(w - half), 0, int(TimelineHeaderMetrics::trackPanelResizeHandleWidth),
                          height());
    // The layout view fills the whole widget, so the strip has to lie above it to receive the
    // mouse.
    divider_->raise();
}

void MultiTrackView::dividerHovered(bool inside) {
    if (inside) {
        isHoveringDivider_ = true;
        // Override cursors form an application-wide stack, so this push needs a matching restore,
        // made by the leave or by the release.
        QGuiApplication::setOverrideCursor(Qt::SizeHorCursor);
        return;
    }
    isHoveringDivider_ = false;
    // Leaving in mid-drag keeps the resize cursor; dividerReleased then restores it.
    if (!resizeStartWidth_) QGuiApplication::restoreOverrideCursor();
}

void MultiTrackView::dividerDragged(double translationX) {
    // The translation counts from the press, so it is added to the width at the drag's start, not
    // to the current one. From 210, translations of 10 and then 25 give 220 and 235; adding to the
    // current width would give 245.
    if (!resizeStartWidth_) resizeStartWidth_ = trackPanelWidth();
    const auto range = TimelineHeaderMetrics::trackPanelWidthRange;
    setTrackPanelWidth(std::clamp(*resizeStartWidth_ + translationX, range.lower, range.upper));
    // Evaluated at once, so panes and divider move within the same mouse event.
    evaluate();
}

void MultiTrackView::dividerReleased() {
    resizeStartWidth_.reset();
    if (!isHoveringDivider_) QGuiApplication::restoreOverrideCursor();
}

} // namespace norvi::editor
