/*
 * Builds the timeline's panes and overlays, connects their callbacks to the scroll, zoom, seek and
 * selection code, and keeps the range tint and the corner header up to date. Inputs arrive through
 * setters that ignore an unchanged value; geometry changes then mark the view for layout, which
 * `event` or `resizeEvent` carries out. A range drag goes through a preview that only this view
 * holds, while a commit goes to the engine and its tint appears once `setSelection` brings the
 * range back. The engine is held weakly, so each action locks it first and does nothing when it is
 * gone.
 */
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"

#include "KadroShared/Core/Utils/LogChannel.h"
#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Motion/Easing.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"
#include "NorviEditorEngine/Views/Playhead/PlayheadView.h"
#include "NorviEditorEngine/Views/Playhead/TimerPlayheadDriver.h"
#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RetainedBodyLayer.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"
#include "NorviEditorEngine/Views/Timeline/Panes/SyncedPaneScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Ruler/TimeRulerView.h"
#include "NorviEditorEngine/Views/Track/TrackListHeader.h"
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderOverrideStore.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace norvi::editor {

namespace {

// Folds one value into a running hash. The shifted copies of the seed make the order count: plain
// xor would give 2 tracks with 1 selected the same result as 1 with 2. The added constant lets
// even a zero value change a zero seed.
template <class T> std::size_t hashCombine(std::size_t seed, const T& value) {
    return seed ^ (std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace

// Members are initialised in the order the header declares them, so `runtime_` has to stay ahead
// of the timers and fades that read it. `self_` owns only a pointer to the view, not the view
// itself; resetting it is what makes the handles from `weakHandle` expire.
MultiTrackLayoutView::MultiTrackLayoutView(MultiTrackEngine::Runtime runtime, QWidget* parent)
    : QWidget(parent), runtime_(std::move(runtime)), timers_(runtime_.main, runtime_.clock),
      restorePresentation_(runtime_.main, runtime_.clock), dragScrollTimer_(runtime_.main, runtime_.clock),
      glide_(runtime_.main, runtime_.clock), seekDone_(runtime_.main, runtime_.clock),
      pausedSeekDone_(runtime_.main, runtime_.clock), loopBackDone_(runtime_.main, runtime_.clock),
      autoScrollDone_(runtime_.main, runtime_.clock),
      selectionFade_(runtime_.main, runtime_.clock, selectionFadeSeconds, easeInOutCubic),
      clipOverrides_(std::make_shared<ClipRenderOverrideStore>()),
      windows_(runtime_.main, runtime_.clock, [this] { updateRowVirtualization(); }),
      self_(std::make_shared<MultiTrackLayoutView*>(this)) {
    setUp();
}

// The body runs while the members and child widgets still exist; QWidget deletes the children only
// afterwards. `tearDown` is public, so it may run a second time here.
MultiTrackLayoutView::~MultiTrackLayoutView() {
    tearDown();
}

void MultiTrackLayoutView::setUp() {
    const auto pane = [this] { return std::pair(runtime_.main, runtime_.clock); };
    // Qt stacks later siblings above earlier ones, so this creation order is also the drawing
    // order: backdrop and waveforms under the body, the front grid over the clips, the playhead's
    // clip view on top. Moving a line changes what covers what.
    gridView_ = new GridlineView(this);
    waveformOverlay_ = new WaveformMetalOverlayView(*runtime_.clock, this);
    bodyScroll_ = new FocalScrollView(pane().first, pane().second, this);
    frontGridView_ = new GridlineView(this);
    retainedBody_ = new RetainedBodyLayer(this);
    gutterScroll_ = new SyncedPaneScrollView(pane().first, pane().second, this);
    rulerScroll_ = new SyncedPaneScrollView(pane().first, pane().second, this);
    corner_ = new QWidget(this);
    playheadClip_ = new PlayheadClipView(this);

    lanesHost_ = new PaneContentHost(*bodyScroll_);
    selectionView_ = new QWidget(bodyScroll_);
    // Auto-fill paints the palette's Window colour, the role `refreshTintColor` sets, so the
    // widget must exist before that call.
    selectionView_->setAutoFillBackground(true);
    refreshTintColor();
    // Presses on the tint must reach the lanes under it.
    selectionView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    selectionView_->hide();
    trailingBodyHost_ = new PaneContentHost(*bodyScroll_);
    trailingBodyHost_->hide();

    playhead_ = new PlayheadView(playheadClip_);
    playhead_->hide();
    playhead_->onScrubBegan = [this] { isDragging_ = true; };
    playhead_->onScrubMoved = [this](double x) { liveScrub(x); };
    // The position is relative to the viewport, so the scroll origin is added before dividing by
    // the scale: x 100 with origin 300 at 80 points per second is 400 / 80 = 5 s. `isDragging_` is
    // cleared before the scale check, so the drag ends even when no time can be computed.
    playhead_->onScrubEnded = [this](double x) {
        isDragging_ = false;
        if (pointsPerSecond <= 0) return;
        const double t = std::max(0.0, (x + bodyScroll_->origin().x()) / pointsPerSecond);
        performSeek(t, false);
        place(t, false);
    };

    bodyScroll_->onMagnify = [this](double m, QPointF at) { zoom_.zoom(m, at); };
    // The magnification is a relative change: 0.1 at zoom 2 asks for 2.2. The pointer comes in
    // window coordinates; it is passed on both as a document y and as a viewport y, for example
    // 250 and 50 when the body is scrolled by 200.
    bodyScroll_->onVerticalMagnify = [this](double m, QPointF at) {
        const double docY = bodyScroll_->mapFrom(window(), at.toPoint()).y() + bodyScroll_->origin().y();
        zoom_.applyVerticalZoom((m + 1) * verticalZoom, docY, docY - bodyScroll_->origin().y());
    };

    rulerScroll_->wheelTarget = bodyScroll_;
    ruler_ = new TimeRulerView(rulerScroll_);
    ruler_->onSelectRangePreview = [this](double a, double b) { previewSelection(a, b); };
    ruler_->onSeek = [this](double t) { performSeek(t, true); };
    ruler_->onSelectRange = [this](double a, double b) { commitSelectRange(a, b); };

    gutterScroll_->wheelTarget = bodyScroll_;
    gutterHost_ = new PaneContentHost(*gutterScroll_);
    trailingGutterHost_ = new PaneContentHost(*gutterScroll_);
    trailingGutterHost_->hide();

    gridView_->setRole(GridlineView::Role::backdrop);
    frontGridView_->setRole(GridlineView::Role::gridOverClips);
    waveformOverlay_->hide();
    waveformOverlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
    waveformOverlay_->setOverrides(clipOverrides_);
    // The store is shared and can outlive this view, so `tearDown` removes this callback.
    clipOverrides_->onChange = [this] { waveformOverlay_->update(); };

    bodyScroll_->onBoundsChanged = [this] { scrolls_.bodyScrolled(); };
    rulerScroll_->onBoundsChanged = [this] { scrolls_.rulerScrolled(); };
    gutterScroll_->onBoundsChanged = [this] { scrolls_.gutterScrolled(); };
    setUpRetainedBody();
    // No engine is set yet during construction, so this puts up a header with zero counts.
    refreshTrackListHeader();
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // the surface fills the whole view: nothing beneath is drawn
}

// Silences what could still call into the view: driver, zoom, timers, store callback, keys and
// windows. Resetting `self_` comes last and tells queued work holding a weak handle that the view
// is gone.
void MultiTrackLayoutView::tearDown() {
    // The driver is made on the first start, so a timeline that never played has none.
    if (driver_) driver_->stop();
    zoom_.stop();
    for (ViewTimer* timer : {&dragScrollTimer_, &restorePresentation_, &glide_, &seekDone_, &pausedSeekDone_,
                             &loopBackDone_, &autoScrollDone_})
        timer->stop();
    if (clipOverrides_) clipOverrides_->onChange = nullptr;
    keys_.remove();
    windows_.stop();
    self_.reset();
}

// Inputs.

void MultiTrackLayoutView::setContentWidth(double value) {
    if (value != contentWidth_) (contentWidth_ = value, setNeedsLayout());
}
void MultiTrackLayoutView::setLanesHeight(double value) {
    if (value != lanesHeight_) (lanesHeight_ = value, setNeedsLayout());
}
void MultiTrackLayoutView::setTrailingHeight(double value) {
    if (value != trailingHeight_) (trailingHeight_ = value, setNeedsLayout());
}
void MultiTrackLayoutView::setRulerHeight(double value) {
    if (value != rulerHeight_) (rulerHeight_ = value, setNeedsLayout());
}
void MultiTrackLayoutView::setGutterWidth(double value) {
    if (value != gutterWidth_) (gutterWidth_ = value, setNeedsLayout());
}

void MultiTrackLayoutView::setSelection(std::optional<TimeRange> value) {
    if (value == selection_) return;
    // A tint fades out only if it is on screen and belongs to the committed range; during a
    // preview it shows the dragged range instead.
    const bool clears = !value && !selectionView_->isHidden() && !previewRange_;
    // The exchange uses up the flag on the first range to arrive, even if reduced motion then
    // rules out the fade. A cleared selection short-circuits before it and leaves the flag alone.
    const bool entersTint = value && std::exchange(fadesInNextSelection_, false) && !ReduceMotion::isOn();
    // Must read `selection_` before it is overwritten: `positionSelection` needs the old range to
    // keep the fading tint in place.
    fadingTint_ = clears ? selection_ : std::nullopt;
    selection_ = value;
    if (clears)
        selectionFade_.fadeAway(*selectionView_);
    else if (entersTint)
        selectionFade_.fadeIn(*selectionView_);
    else
        selectionFade_.stop(*selectionView_);
    setNeedsLayout();
}

void MultiTrackLayoutView::setBottomContentInset(double value) {
    if (value == bottomContentInset_) return;
    bottomContentInset_ = value;
    // Body and gutter get the same inset so that rows and track headers keep the same scroll
    // extent.
    bodyScroll_->setBottomInset(value);
    gutterScroll_->setBottomInset(value);
}

void MultiTrackLayoutView::setResolvedWaveformBackend(waveform_backend::Resolved backend) {
    if (backend == backend_) return;
    backend_ = backend;
    waveformOverlay_->setVisible(backend == waveform_backend::Resolved::metal);
    refreshRetainedBody();
}

// The system accent at 18 %, from the view's own palette.
void MultiTrackLayoutView::refreshTintColor() {
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlphaF(0.18f);
    QPalette tintPalette = selectionView_->palette();
    tintPalette.setColor(QPalette::Window, tint);
    selectionView_->setPalette(tintPalette);
}

bool MultiTrackLayoutView::event(QEvent* event) {
    // The tint is derived from this view's palette, so a theme change has to derive it again. Only
    // the child's palette is set there, so this view gets no further event from it.
    if (event->type() == QEvent::PaletteChange) refreshTintColor();
    if (event->type() == QEvent::LayoutRequest) {
        layout_.layoutIfNeeded();
        return true;
    }
    return QWidget::event(event);
}

void MultiTrackLayoutView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new size always needs a layout, whether or not one was marked.
    layout_.layoutNow();
}

void MultiTrackLayoutView::showSelectionTint(double lo, double hi) {
    // Seconds become document points: 2 to 3.5 s at 80 points per second gives x 160 and width
    // 120. The result of `place` decides whether the tint is shown.
    const QRectF frame(lo * pointsPerSecond, 0, (hi - lo) * pointsPerSecond, std::max(0.0, lanesHeight_));
    selectionView_->setVisible(bodyScroll_->place(*selectionView_, frame));
}

// A tint fading out stays on the range it showed.
void MultiTrackLayoutView::positionSelection() {
    // An empty range draws nothing. The fading branch multiplies by the current scale, so a zoom
    // during the fade moves the tint with its times; once the fade is over, the tint is hidden.
    if (selection_ && selection_->end - selection_->start > 0 && pointsPerSecond > 0)
        showSelectionTint(selection_->start, selection_->end);
    else if (fadingTint_ && isSelectionFading() && pointsPerSecond > 0)
        showSelectionTint(fadingTint_->start, fadingTint_->end);
    else
        selectionView_->hide();
}

void MultiTrackLayoutView::placeTint() {
    // A dragged range takes precedence over the committed one, so a layout during the drag does
    // not snap the tint back.
    if (previewRange_ && pointsPerSecond > 0) {
        selectionFade_.stop(*selectionView_);
        return showSelectionTint(previewRange_->start, previewRange_->end);
    }
    positionSelection();
}

// Track list header and re-host statistics.

void MultiTrackLayoutView::refreshTrackListHeader() {
    // Without an engine an existing header stays as it is; an empty one is built only when there
    // is none.
    const auto engine = this->engine();
    TrackListHeaderModel model;
    if (engine) {
        model.trackCount = std::int64_t(engine->tracks().size());
        model.selectedTrackCount = std::int64_t(engine->selectedTrackIDs().size());
        model.hasAnyMute = engine->hasAnyMute();
        model.hasAnySolo = engine->hasAnySolo();
    } else if (cornerHeader_) {
        return;
    }
    std::size_t signature = 0;
    for (std::int64_t value : {model.trackCount, model.selectedTrackCount, std::int64_t(model.hasAnyMute),
                               std::int64_t(model.hasAnySolo)})
        signature = hashCombine(signature, value);
    if (cornerHeader_ && lastTrackListHeaderSignature_ == signature) return;
    // Stored only with an engine, so the first refresh that has one rebuilds the placeholder
    // header, even when the counts are all zero.
    if (engine) lastTrackListHeaderSignature_ = signature;
    // The header's actions hold the engine weakly: they don't keep it alive, and a click after it
    // is gone does nothing.
    const std::weak_ptr<MultiTrackEngine> weak = engine_;
    model.onAddTrack = addTrackAction;
    model.onRemoveSelectedTracks = [weak] {
        if (const auto engine = weak.lock()) {
            // A copy, because removing tracks may change the engine's selection while the loop
            // runs.
            const auto ids = engine->selectedTrackIDs();
            for (const auto& id : ids)
                engine->removeTrack(id);
        }
    };
    model.onClearAllMutes = [weak] {
        if (const auto engine = weak.lock()) engine->clearAllMutes();
    };
    model.onClearAllSolos = [weak] {
        if (const auto engine = weak.lock()) engine->clearAllSolos();
    };
    delete cornerHeader_;
    cornerHeader_ = new TrackListHeader(std::move(model), corner_);
    cornerHeader_->setGeometry(corner_->rect());
    // A child added to a parent that is already visible stays hidden until it is shown.
    cornerHeader_->show();
}

void MultiTrackLayoutView::recordRehost(double elapsed, bool lanes, bool gutter) {
    rehosts_.record(now(), elapsed, lanes, gutter);
}

// Selection and engine actions.

void MultiTrackLayoutView::previewSelection(double from, double to) {
    if (pointsPerSecond <= 0) return;
    // A drag may run backwards: from 5 to 2 becomes the range 2 to 5.
    const double lo = std::min(from, to), hi = std::max(from, to);
    ruler_->setSelection(TimeRange(lo, hi));
    previewRange_ = TimeRange(lo, hi);
    selectionFade_.stop(*selectionView_);
    showSelectionTint(lo, hi);
    onSelectingRange(TimeRange(lo, hi));
}

void MultiTrackLayoutView::endSelectionPreview() {
    // The ruler and the tint both go back to the committed selection, or to none.
    ruler_->setSelection(selection_);
    previewRange_.reset();
    positionSelection();
    onSelectingRange(std::nullopt);
}

void MultiTrackLayoutView::commitSelectRange(double from, double to) {
    const auto engine = this->engine();
    if (!engine) return;
    previewRange_.reset();
    // The first selection comes in with a fade, unless a preview already shows its tint.
    fadesInNextSelection_ = !engine->selection() && selectionView_->isHidden();
    engine->selectRange(from, to);
    // If the engine took no selection, no range will arrive to use up the flag, and a later
    // unrelated selection would fade in.
    if (!engine->selection()) fadesInNextSelection_ = false;
    onSelectingRange(std::nullopt);
}

void MultiTrackLayoutView::performSeek(double toTime, bool animated) {
    const auto engine = this->engine();
    if (!engine) return;
    // With a range selected, a seek only clears it and leaves the engine's position alone; the
    // next one moves it.
    if (engine->selection()) return engine->clearSelection();
    engine->seek(toTime);
    // Only a paused timeline animates the jump; during playback the playhead follows the ticks.
    if (!animated || isPlaying_) return;
    isAnimatingPausedSeek_ = true;
    place(toTime, true);
    // Matches the 0.18 s default of `placeFrame`, so the flag covers the length of the glide.
    pausedSeekDone_.schedule(std::chrono::milliseconds(180), [this] { isAnimatingPausedSeek_ = false; });
}

void MultiTrackLayoutView::suspendSynchronousPresentation() {
    waveformOverlay_->setSynchronousPresentation(false);
    // Synchronous presentation returns 150 ms later through a timer of its own, which `tearDown`
    // stops.
    restorePresentation_.schedule(std::chrono::milliseconds(150),
                                  [this] { waveformOverlay_->setSynchronousPresentation(true); });
}

bool MultiTrackLayoutView::isSynchronousPresentation() const {
    return waveformOverlay_->isSynchronousPresentation();
}

// The editor surface under the panes; grids, bands and cards draw over it.
void MultiTrackLayoutView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), EditorInk::surface(EditorInk::isDark(*this)));
}

void MultiTrackLayoutView::mousePressEvent(QMouseEvent* event) {
    // Qt passes a press that a child ignored up to this view; taking focus here brings the
    // timeline's keys into effect.
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

} // namespace norvi::editor
