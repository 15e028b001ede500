/*
 * Assembles the visualiser screen and keeps its widgets in step with the model. The constructor
 * builds the header, timeline area and bottom bar once; after that, a change in the model or in
 * the project, adapter or interaction objects leads back to refresh(), which reads the current
 * state and pushes it into the widgets. User input goes the other way, through callbacks, value
 * bindings and key handlers, and what it changes there shows with a later refresh. The widgets
 * hold references to the model, so the destructor has to take them down before the members go.
 */
#include "Kadro2PanelUI/Views/Visualizer/VisualizerView.h"

#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Buttons/PanelHomeButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Scrolling/ClearScrollArea.h"
#include "Kadro2PanelUI/Components/Steps/NextButton.h"
#include "Kadro2PanelUI/Components/Steps/StepBar.h"
#include "Kadro2PanelUI/Platform/Cursor/StandardCursorGuard.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"
#include "Kadro2PanelUI/Views/Visualizer/Overlays/MarkerLayer.h"
#include "Kadro2PanelUI/Views/Visualizer/Overlays/TimelineInteractionLayer.h"
#include "Kadro2PanelUI/Views/Visualizer/Status/AnalysisBackgroundStatus.h"
#include "Kadro2PanelUI/Views/Visualizer/Status/AnalysisGatedNext.h"
#include "Kadro2PanelUI/Views/Visualizer/Status/OriginalToggleButton.h"
#include "Kadro2PanelUI/Views/Visualizer/Status/RebuildingPlaceholder.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackListToolbar.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActions.h"
#include "Kadro2PanelUI/Views/Visualizer/Transport/TimecodeReadout.h"
#include "Kadro2PanelUI/Views/Visualizer/Transport/TransportControls.h"
#include "Kadro2PanelUI/Views/Visualizer/Transport/ZoomSliders.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerLook.h"
#include "NorviEditorEngine/Views/ControlBar/EditorControlFramesObserver.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kadro {

namespace editor = norvi::editor;

// The header's band: its background, a divider along the top and a hairline along the bottom.
class VisualizerView::Header final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), visualizer_look::headerBackground());
        painter.fillRect(QRectF(0, 0, width(), 1), PanelColors::white(0.1));
        painter.fillRect(QRectF(0, height() - 1, width(), 1), visualizer_look::hairline());
    }
};

// The timeline area: tells the model its size and lays its layers over each other.
class VisualizerView::TimelineArea final : public QWidget {
public:
    TimelineArea(VisualizerView& screen) : QWidget(&screen), screen_(screen) {}

protected:
    // Show events come again whenever the area is shown again, so the flag lets areaAppeared
    // through once. Qt sends a pending resize before the first show event; at that moment
    // resizeEvent just places the layers, and the model learns its first size here.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (appeared_) return;
        appeared_ = true;
        screen_.model_->areaAppeared(QSizeF(size()));
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        screen_.placeTimeline();
        if (appeared_) screen_.model_->areaResized(QSizeF(size()));
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), visualizer_look::screenBackground()); }

private:
    VisualizerView& screen_;
    bool appeared_ = false;
};

// The refresh members are built from *model_, which works because model_ is declared first in the
// class. `parts` is copied into the model, not moved, since the later initialisers and the body
// still read it.
VisualizerView::VisualizerView(VisualizerModel::Parts parts, bool keysEnabled, ImportSettings settings,
                               Callbacks callbacks, editor::MultiTrackEngine::Runtime runtime,
                               std::shared_ptr<Clock> clock, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<VisualizerModel>(parts, keysEnabled, std::move(settings))),
      callbacks_(std::move(callbacks)), modelRefresh_(*model_, this, [this] { refresh(); }),
      projectRefresh_(parts.projectManager, this, [this] { refresh(); }),
      adapterRefresh_(parts.adapter, this, [this] { refresh(); }),
      interactionRefresh_(parts.interaction, this, [this] { refresh(); }) {
    auto* column = BoxLayouts::column(this, {}, 0);
    column->addWidget(makeHeader());
    // The host needs both the actions and the factory. The factory must return a widget, as it is
    // used at once; the zero size keeps it from taking room in the column.
    if (callbacks_.trackActions && callbacks_.makeTrackSheetsHost) {
        sheetsHost_ = callbacks_.makeTrackSheetsHost(*this, *callbacks_.trackActions);
        sheetsHost_->setFixedSize(0, 0);
        column->addWidget(sheetsHost_);
    }
    // The area comes before makeTimeline(), which parents the layers to it. Its resize handler
    // uses those layers, but Qt holds resize events back until a widget is shown, so none arrives
    // in between.
    area_ = new TimelineArea(*this);
    makeTimeline(std::move(runtime), std::move(clock));
    column->addWidget(area_, 1);
    column->addWidget(makeBottomBar());
    new StandardCursorGuard(this); // the standard arrow over the screen, text aside
    // Analysis progress changes just the status pill's width here, so it refits the title group
    // instead of running a full refresh.
    if (parts.analysis) analysisRefresh_ = std::make_unique<QueuedRefresh>(*parts.analysis, this, [this] { fitTitleGroup(); });
    refresh();
}

// The frame observer goes first, because it watches the timeline and calls into the model. Left to
// QWidget's own destructor, the children would die after the members, model_ included. The list
// holds direct children only: each deletes its own subtree, and a recursive list would be left
// with dangling pointers.
VisualizerView::~VisualizerView() {
    controlFrames_.reset();
    interactionLayer_->detach();
    markerLayer_->detach();
    // The widgets observe the model: they go before it does.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
}

QWidget* VisualizerView::makeHeader() {
    header_ = new Header(this);
    header_->setFixedHeight(headerHeight);
    // The row sits in a scroll area with both bars hidden so that its minimum width does not
    // become the minimum width of the whole screen.
    auto* scroll = new QScrollArea(header_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    ClearScrollArea::apply(*scroll);
    auto* band = new QVBoxLayout(header_);
    band->setContentsMargins(0, 0, 0, 0);
    band->addWidget(scroll);
    auto* row = new QWidget;
    auto* layout = BoxLayouts::row(row, {30, 7, 30, 7}, 10);

    auto& parts = model_->parts();
    auto* title = new QWidget(row);
    title->setMaximumWidth(titleWidth);
    auto* titleRow = BoxLayouts::row(title, {}, titleSpacing);
    source_ = new ChromeButton("", title);
    source_->setLeadingSymbol("doc", PanelFont::of(TextStyle::subheadline));
    source_->setToolTip("Source info");
    connect(source_, &QAbstractButton::clicked, this, [this] {
        if (callbacks_.onShowSource) callbacks_.onShowSource();
    });
    source_->setMinimumWidth(sourceMinimumWidth); // its text is cut at the tail before the status gives way
    titleRow->addWidget(source_);
    original_ = new OriginalToggleButton(parts.projectManager.isShowingOriginal(), callbacks_.onToggleOriginal, title);
    titleRow->addWidget(original_);
    // Without an analysis status_ stays null, which fitTitleGroup() checks for.
    if (parts.analysis) {
        status_ = new AnalysisBackgroundStatus(parts.analysis, callbacks_.onStopAnalysis, title);
        titleRow->addWidget(status_);
    }
    layout->addWidget(title);
    // This stretch and the equal one after the timecode share the spare width, so the transport
    // group is centred between the title and the zoom sliders, not in the header as a whole.
    layout->addStretch(1);
    layout->addSpacing(10);
    transportControls_ = new TransportControls(parts.transport, parts.interaction, model_->hasDisplayedProject(), row);
    layout->addWidget(transportControls_);
    timecode_ = new TimecodeReadout(parts.transport, model_->startTimecode(), model_->frameRate(), row);
    layout->addWidget(timecode_);
    layout->addSpacing(10);
    layout->addStretch(1);
    zoomSliders_ = new ZoomSliders(*model_, row);
    layout->addWidget(zoomSliders_);
    // The row was made without a parent; the scroll area takes ownership here, once its layout is
    // complete.
    scroll->setWidget(row);
    return header_;
}

QWidget* VisualizerView::makeBottomBar() {
    // The step is read once: refresh() does not update the bar.
    const auto [current, total] = model_->step();
    bottomBar_ = new StepBar(StepBlocks{current, total}, QMargins(30, 0, 30, 0), visualizer_look::hairline(), this);
    bottomBar_->setFixedHeight(64);
    auto* row = bottomBar_->buttons();
    row->setSpacing(12);
    row->addStretch(1);
    row->addWidget(new PanelHomeButton(bottomBar_));
    // Tested while building, so the click handler can call it unchecked. onNext is tested at the
    // click instead, because the Next button exists either way.
    if (callbacks_.onPrevious) {
        back_ = new ChromeButton("Back", bottomBar_);
        back_->setLeadingSymbol("chevron.left", PanelFont::of(TextStyle::caption, QFont::DemiBold));
        connect(back_, &QAbstractButton::clicked, this, [this] { callbacks_.onPrevious(); });
        row->addWidget(back_);
    }
    auto next = [this] {
        if (callbacks_.onNext) callbacks_.onNext();
    };
    // Exactly one of gatedNext_ and plainNext_ gets made. nextButton() relies on this when it
    // dereferences plainNext_, and refresh() enables whichever is there.
    if (const auto& analysis = model_->parts().analysis) {
        gatedNext_ = new AnalysisGatedNext(analysis, model_->hasProject(), next, bottomBar_);
        row->addWidget(gatedNext_);
    } else {
        plainNext_ = new NextButton("Next", model_->hasProject(), next, bottomBar_);
        row->addWidget(plainNext_);
    }
    return bottomBar_;
}

QWidget& VisualizerView::header() const {
    return *header_;
}

QWidget& VisualizerView::timelineArea() const {
    return *area_;
}

QWidget& VisualizerView::nextButton() const {
    if (gatedNext_) return gatedNext_->button();
    return *plainNext_;
}

// Built anew on each call. Only zoomRange and allowsClipLaneMove depend on the model's current
// state; an option that starts to vary must also join the comparison in refresh(), or its change
// will not reach the timeline.
editor::MultiTrackView::Options VisualizerView::timelineOptions() const {
    editor::MultiTrackView::Options options;
    options.renderMode = editor::WaveformRenderMode::minMax;
    const auto range = model_->timelineZoomRange();
    options.zoomRange = {range.lower, range.upper};
    options.verticalZoomRange = {VisualizerModel::verticalZoomRange.lower, VisualizerModel::verticalZoomRange.upper};
    options.cardHeight = VisualizerModel::cardHeight;
    options.rulerHeight = VisualizerModel::rulerHeight;
    options.gutterWidth = VisualizerModel::gutterWidth;
    options.bottomContentInset = 0;
    options.allowsClipHorizontalMove = false;
    options.allowsClipLaneMove = model_->allowsClipLaneMove();
    options.followConfiguration = {0.5, 0.5, 0.5, 1.0 / 60};
    options.keyBindings = editor::TimelineKeyBindings{}; // the screen's keys arrive through the overlay
    options.nudgeInterval = 1.0;
    options.waveformBackend = editor::WaveformRenderingBackend::automatic;
    return options;
}

void VisualizerView::makeTimeline(editor::MultiTrackEngine::Runtime runtime, std::shared_ptr<Clock> clock) {
    // The lambdas below capture the model object itself, not this local name. That holds because
    // model_ is not replaced during the screen's life and the destructor deletes the widgets
    // before it.
    auto& model = *model_;
    timeline_ = new editor::MultiTrackView(
        model.parts().engine,
        {[&model] { return model.pointsPerSecond(); }, [&model](double value) { model.setPointsPerSecond(value); }},
        editor::ValueBinding<double>{[&model] { return model.verticalZoom(); },
                                     [&model](double value) { model.setVerticalZoom(value); }},
        editor::ValueBinding<double>{[&model] { return model.trackPanelWidth(); },
                                     [&model](double value) { model.setTrackPanelWidth(value); }},
        timelineOptions(), std::move(runtime), area_);
    interactionLayer_ = new TimelineInteractionLayer(area_);
    markerLayer_ = new MarkerLayer(std::move(clock), area_);
    std::function<void()> addTrack;
    // Without track actions addTrack stays empty. The pointer is captured raw and not owned, so
    // the actions must outlive the screen's widgets.
    if (auto* actions = callbacks_.trackActions) addTrack = [actions] { actions->requestNewTrack(2, {}); };
    toolbar_ = new TrackListToolbar(model.parts().engine, addTrack, model.parts().interaction.showsMarkers(),
                                    [&model] {
                                        // Flips the shared flag only; the toolbar button and the
                                        // marker layer pick it up in refreshOverlays().
                                        auto& interaction = model.parts().interaction;
                                        interaction.setShowsMarkers(!interaction.showsMarkers());
                                    },
                                    area_);
    placeholder_ = new RebuildingPlaceholder(area_);
    if (callbacks_.makeClipPanelHost) clipPanelHost_ = callbacks_.makeClipPanelHost(*area_);
    controlFrames_ = std::make_unique<editor::EditorControlFramesObserver>(
        *timeline_, [&model](const editor::EditorControlFramesKey::Value& frames) { model.adoptControlFrames(frames); });
}

void VisualizerView::placeTimeline() {
    const QRect all = area_->rect();
    // The layers get the same rectangle, so a point has the same coordinates in each of them.
    for (QWidget* layer : {static_cast<QWidget*>(timeline_), static_cast<QWidget*>(interactionLayer_),
                           static_cast<QWidget*>(markerLayer_), static_cast<QWidget*>(placeholder_)})
        layer->setGeometry(all);
    // The track panel's width can change while the area keeps its size, which is why refresh()
    // calls this method as well as the resize handler.
    toolbar_->setGeometry(0, 0, int(timeline_->trackPanelWidth()), int(VisualizerModel::rulerHeight));
    if (clipPanelHost_) {
        // A host without a layout has no size hint: its minimum (a fixed width) holds then.
        const QSize wanted = clipPanelHost_->sizeHint().expandedTo(clipPanelHost_->minimumSize());
        // Capped at the area's width. QRect::right() is the last pixel inside, hence the + 1
        // below: in an area 1000 wide, right() is 999 and a panel of 300 starts at 700.
        const int width = std::min(all.width(), wanted.width());
        clipPanelHost_->setGeometry(all.right() + 1 - width, 0, width, all.height());
        clipPanelHost_->raise();
    }
}

// The title group is at most 240 wide: the source button gives way first (down to its minimum), then
// the status pill drops its text.
void VisualizerView::fitTitleGroup() {
    int room = titleWidth;
    // isVisibleTo() ignores whether the header itself is on screen. isVisible() would be false
    // during the refresh in the constructor and leave the toggle out of the sum.
    if (original_->isVisibleTo(header_)) room -= OriginalToggleButton::side + titleSpacing;
    const int source = source_->sizeHint().width();
    if (!status_ || !status_->isVisibleTo(header_)) {
        // With no toggle and no pill the button may use all 240: a wish of 300 is cut to 240, and
        // one of 20 is raised to 44.
        source_->setFixedWidth(std::max(sourceMinimumWidth, std::min(source, room)));
        return;
    }
    room -= titleSpacing;
    const int full = status_->sizeHint().width(), compact = status_->minimumSizeHint().width();
    // The pill keeps its text if the button's minimum still fits beside it. Without the toggle,
    // room is 240 - 8 = 232, which leaves 232 - 44 = 188: a full pill of 180 stays and the button
    // gets at most 52, while a full pill of 200 falls back to its compact width.
    const int pill = room - sourceMinimumWidth >= full ? full : compact;
    status_->setFixedWidth(pill);
    source_->setFixedWidth(std::max(sourceMinimumWidth, std::min(source, room - pill)));
}

void VisualizerView::refresh() {
    auto& model = *model_;
    const auto& parts = model.parts();
    source_->setText(QString::fromStdString(model.sourceTitle()));
    source_->setEnabled(parts.analysis != nullptr);
    original_->setVisible(parts.projectManager.canShowOriginal());
    original_->setShowingOriginal(parts.projectManager.isShowingOriginal());
    // Has to follow the title text and the toggle's visibility, since it measures both.
    fitTitleGroup();
    transportControls_->setHasProject(model.hasDisplayedProject());
    timecode_->setStart(model.startTimecode(), model.frameRate());
    if (gatedNext_) gatedNext_->setHasProject(model.hasProject());
    if (plainNext_) plainNext_->setEnabled(model.hasProject());

    // While the lanes rebuild, the placeholder stands in for the timeline and its overlays. The
    // clip panel host is not part of the switch.
    const bool rebuilding = parts.adapter.isRebuilding();
    placeholder_->setVisible(rebuilding);
    for (QWidget* layer : {static_cast<QWidget*>(timeline_), static_cast<QWidget*>(interactionLayer_),
                           static_cast<QWidget*>(markerLayer_), static_cast<QWidget*>(toolbar_)})
        layer->setVisible(!rebuilding);
    const auto options = timelineOptions();
    // The options are set again only when one of the two varying values differs; otherwise the
    // timeline is just asked to evaluate.
    if (options.allowsClipLaneMove != timeline_->options().allowsClipLaneMove ||
        !(options.zoomRange == timeline_->options().zoomRange))
        timeline_->setOptions(options);
    else timeline_->evaluate();
    // Runs after the timeline is up to date, because the toolbar takes its width from the
    // timeline's track panel.
    placeTimeline();
    refreshOverlays();
}

void VisualizerView::refreshOverlays() {
    auto& model = *model_;
    const auto& parts = model.parts();
    // Both input structs are filled from scratch on each refresh, so no value from an earlier
    // state can linger. A new field has to be set here to reach its layer.
    TimelineInteractionLayer::Inputs interaction;
    interaction.interaction = &parts.interaction;
    interaction.pointsPerSecond = model.pointsPerSecond();
    interaction.laneHeight = model.laneHeight();
    interaction.viewport = &parts.viewport;
    interaction.incompleteClipIDs = model.incompleteClipIDs();
    interaction.faderRowFrame = model.faderRowFrame();
    interaction.onKey = [&model](const VisualizerKey& key) { return model.handle(key); };
    // Without track actions onHeaderMenu stays empty; otherwise the result of showHeaderMenu goes
    // back to the layer.
    if (auto* actions = callbacks_.trackActions)
        interaction.onHeaderMenu = [actions](const Uuid& lane, const QMouseEvent& event, QWidget& anchor) {
            return actions->showHeaderMenu(lane, event, anchor);
        };
    interactionLayer_->update(std::move(interaction));

    const auto& displayed = parts.projectManager.displayedProject();
    MarkerLayer::Inputs markers;
    markers.sampleRate = model.displayedSampleRate();
    markers.startTimecode = model.startTimecode();
    markers.frameRate = model.frameRate();
    markers.pointsPerSecond = model.pointsPerSecond();
    markers.laneHeight = model.laneHeight();
    markers.rulerHeight = VisualizerModel::rulerHeight;
    markers.showsComments = parts.interaction.showsMarkers();
    markers.laneSourceNames = model.laneSourceNames();
    markerLayer_->update(displayed ? displayed->markers : std::vector<Marker>{}, std::move(markers),
                         [&transport = parts.transport](double seconds) { transport.seek(seconds); });
    toolbar_->setShowsMarkers(parts.interaction.showsMarkers());
    // Each raise() puts its widget on top of its siblings, so the last call wins: interaction,
    // markers, toolbar, then the clip panel. The panel was already raised in placeTimeline() and
    // has to be raised again after the others.
    interactionLayer_->raise();
    markerLayer_->raise();
    toolbar_->raise();
    if (clipPanelHost_) clipPanelHost_->raise();
}

void VisualizerView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), visualizer_look::screenBackground());
}

} // namespace kadro
