/*
 * Shows audio channels as stacked vector paths, built for the visible stretch plus a margin. A
 * changed input forgets the rendered range and posts a single layout request; the layout sizes the
 * view, rebuilds the paths if the window has left the range, and painting fills and strokes what
 * is stored. Scrolling inside the range therefore costs no rebuild. Colors and fade only repaint.
 * While the view has no usable place or size, a limited number of retries keeps asking for another
 * attempt.
 */
#include "NorviEditorEngine/Views/Waveform/WaveformCanvasView.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include "NorviEditorEngine/Models/Waveform/ChannelLayout.h"
#include "NorviEditorEngine/Views/Waveform/WaveformPath.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace norvi::editor {
namespace {

// Inputs compare unequal when either is NaN, so a NaN always counts as a change.
bool differs(double a, double b) { return !(a == b); }

QColor withAlpha(const QColor& color, double alpha) {
    QColor out = color;
    if (out.isValid()) out.setAlphaF(float(alpha));
    return out;
}

// The normalising gain of one channel: quiet audio is raised up to tenfold, loud audio never lowered.
double channelGain(float peak, double displayScale) {
    // A peak of 0.46 gives 2, a peak of 0.05 would give 18.4 and is held at 10, and a peak of 1
    // would give 0.92 and is held at 1. Silence gets 1, which also avoids dividing by zero.
    const double gain = peak <= 0 ? 1.0 : std::clamp(0.92 / double(peak), 1.0, 10.0);
    return gain * displayScale;
}

} // namespace

WaveformCanvasView::WaveformCanvasView(QWidget* parent) : QWidget(parent), waveformColor_(defaultWaveformColor()) {}

// MARK: inputs

void WaveformCanvasView::inputChanged() {
    // Without this the next rebuild would return early, as the window may still lie inside the old
    // range. Clearing the observed span as well keeps clipViewChanged from treating the next
    // notification as a repeat.
    renderedRange_.reset();
    lastObservedVisibleX_.reset();
    requestLayout();
}

void WaveformCanvasView::setPyramids(const std::vector<PeakPyramid>& pyramids) {
    // Compares storage, not peaks: pyramids with equal contents in other storage count as new.
    const bool same = pyramids.size() == pyramids_.size() &&
                      std::equal(pyramids.begin(), pyramids.end(), pyramids_.begin(),
                                 [](const PeakPyramid& a, const PeakPyramid& b) { return a.sharesStorageWith(b); });
    if (same) return;
    pyramids_ = pyramids;
    inputChanged();
    // New pyramids may arrive before the view has its place, so the retries start afresh.
    armRecull();
}

void WaveformCanvasView::setLaneSpacing(double laneSpacing) {
    if (!differs(laneSpacing, laneSpacing_)) return;
    laneSpacing_ = laneSpacing;
    inputChanged();
}

void WaveformCanvasView::setSamplesPerPixel(double samplesPerPixel) {
    if (!differs(samplesPerPixel, samplesPerPixel_)) return;
    samplesPerPixel_ = samplesPerPixel;
    inputChanged();
}

void WaveformCanvasView::setRenderMode(WaveformRenderMode renderMode) {
    if (renderMode == renderMode_) return;
    renderMode_ = renderMode;
    inputChanged();
}

void WaveformCanvasView::setDisplayScale(double displayScale) {
    if (!differs(displayScale, displayScale_)) return;
    displayScale_ = displayScale;
    inputChanged();
}

void WaveformCanvasView::setSampleOffset(std::int64_t sampleOffset) {
    if (sampleOffset == sampleOffset_) return;
    sampleOffset_ = sampleOffset;
    inputChanged();
}

void WaveformCanvasView::setSampleCount(std::int64_t sampleCount) {
    if (sampleCount == sampleCount_) return;
    sampleCount_ = sampleCount;
    inputChanged();
}

void WaveformCanvasView::setContentWidth(double contentWidth) {
    if (!differs(contentWidth, contentWidth_)) return;
    contentWidth_ = contentWidth;
    inputChanged();
}

void WaveformCanvasView::setWaveformColor(const QColor& waveformColor) {
    if (waveformColor == waveformColor_) return;
    waveformColor_ = waveformColor;
    applyColors();
}

void WaveformCanvasView::setFadeLevel(double level) {
    if (level == fadeLevel_) return;
    fadeLevel_ = level;
    update();
}

void WaveformCanvasView::setFrameSize(QSizeF size) {
    resize(int(std::max(0.0, std::round(size.width()))), int(std::max(0.0, std::round(size.height()))));
}

double WaveformCanvasView::marginFactor() const {
    if (!marginFactor_) {
        const auto identity = std::uint64_t(std::hash<const void*>{}(this));
        // Lies between 0.25 and 0.45, depending on the view's address: a remainder of 100 gives
        // 0.35. Views scrolled together thus need not all run out of margin at the same position.
        marginFactor_ = 0.25 + double(identity % 201) / 1000.0;
    }
    return *marginFactor_;
}

// MARK: layout

void WaveformCanvasView::requestLayout() {
    // Several setters called in a row share one event. The event queue takes ownership of the
    // posted event.
    if (layoutRequested_) return;
    layoutRequested_ = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void WaveformCanvasView::layoutIfNeeded() {
    if (!layoutRequested_) return;
    // Cleared before the work, because resizing in sizeToContent leads to another request.
    // Clearing it afterwards would swallow a request made in between.
    layoutRequested_ = false;
    // Comes first, since the rebuild reads the view's size for its window and lane heights.
    sizeToContent();
    rebuildWaveformPath();
}

void WaveformCanvasView::sizeToContent() {
    QScrollArea* area = enclosingScrollArea();
    // Written as a negated comparison so that a NaN width also leaves the size alone.
    if (!(contentWidth_ > 0) || !area) return;
    const QSize target(int(std::round(contentWidth_)), area->viewport()->height());
    if (size() != target) resize(target);
}

QScrollArea* WaveformCanvasView::enclosingScrollArea() const {
    // The view is the area's document: a child of its viewport.
    QWidget* viewport = parentWidget();
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    // Being a grandchild of a scroll area is not enough: the parent must be its viewport, not
    // another of its children.
    return area && area->viewport() == viewport ? area : nullptr;
}

QRectF WaveformCanvasView::visibleWindow() const {
    if (QScrollArea* area = enclosingScrollArea()) {
        const QWidget* viewport = area->viewport();
        // The viewport's rectangle in this view's coordinates: scrolled 300 pixels to the right,
        // it starts at x = 300.
        const QRect clip(mapFrom(viewport, QPoint(0, 0)), viewport->size());
        const QRect visible = rect().intersected(clip);
        return visible.isEmpty() ? QRectF() : QRectF(visible);
    }
    // Outside a scroll area, Qt's own record of the unobscured region stands in for the window.
    return QRectF(visibleRegion().boundingRect());
}

void WaveformCanvasView::rebuildWaveformPath() {
    const QRectF window = visibleWindow();
    if (window.width() < 1 || height() < 1 || pyramids_.empty()) {
        clearPaths();
        renderedRange_.reset();
        QScrollArea* area = enclosingScrollArea();
        // With the area laid out and the view having a width, the retries end. Otherwise the view
        // may not be placed yet, so one retry is spent and another attempt is requested, until the
        // budget is used up.
        if (area && !area->viewport()->rect().isEmpty() && width() >= 1) recullBudget_ = 0;
        else if (recullBudget_ >= 1) {
            --recullBudget_;
            recull_.request();
        } else recullBudget_ = 0;
        return;
    }
    // Lane heights come from the view's height, so paths made for another size cannot be kept.
    if (size() != renderedSize_) renderedRange_.reset();
    const auto left = std::max<std::int64_t>(0, std::int64_t(std::floor(window.left())));
    const auto right = std::int64_t(std::ceil(window.right()));
    // The window is still covered: a range of 500 to 2100 serves any window between those bounds.
    if (renderedRange_ && renderedRange_->first <= left && renderedRange_->second >= right) return;

    // Must precede drawChannel, which indexes channelLayers_ by channel.
    syncChannelLayers(pyramids_.size());
    // At least one pixel. A window from 800 to 1800 with a factor of 0.3 gets 300 on either side,
    // so 500 to 2100 is built.
    const auto margin = std::max<std::int64_t>(1, std::int64_t(std::floor(marginFactor() * window.width())));
    const std::int64_t lo = std::max<std::int64_t>(0, left - margin);
    const std::int64_t hi = right + margin;
    const auto n = std::int64_t(pyramids_.size());
    const double h = height();
    // The gaps together take at most a fifth of the height: at height 100 with three channels,
    // each of the two gaps is 10 or less. A single channel has no gap.
    const double spacing = n > 1 && h > 0 ? std::max(0.0, std::min(h * 0.2 / double(n - 1), laneSpacing_)) : 0.0;
    for (std::size_t i = 0; i < pyramids_.size(); ++i) drawChannel(i, lo, hi - lo, h, spacing);

    // Recorded together with the size, as both are needed to tell whether the paths still fit.
    renderedRange_ = XRange{lo, hi};
    renderedSize_ = size();
    recullBudget_ = 0;
    ++pathBuildCount_;
    update();
}

void WaveformCanvasView::drawChannel(std::size_t channel, std::int64_t lo, std::int64_t count, double height,
                                     double spacing) {
    const PeakPyramid& pyramid = pyramids_[channel];
    ChannelLayers& layers = channelLayers_[channel];
    const auto lane = ChannelLayout::lane(std::int64_t(channel), std::int64_t(pyramids_.size()), height, spacing);
    // Measured over the whole configured sample range, not the visible part, so the wave's height
    // does not change while scrolling. A count below 1 means the entire pyramid.
    const float peak = sampleCount_ >= 1 ? WaveformPath::peakAmplitude(pyramid, sampleOffset_, sampleCount_)
                                         : WaveformPath::peakAmplitude(pyramid);
    const double gain = channelGain(peak, displayScale_);
    // Shifts view pixels to pyramid columns: an offset of 48000 samples at 100 samples per pixel
    // makes pixel 0 show column 480. Huge offsets saturate, and a scale of zero or less gives no
    // shift.
    const std::int64_t columnOffset =
        samplesPerPixel_ > 0 ? kadro::saturatingInt64(double(sampleOffset_) / samplesPerPixel_) : 0;
    const std::int64_t firstColumn = kadro::saturatingAdd(lo, columnOffset);

    layers.peakBody = WaveformPath::path(WaveformPath::columns(pyramid, samplesPerPixel_, firstColumn, count), 0,
                                         lane.height, gain);
    // The outline is the body's own shape; QPainterPath shares its data, so the copy is cheap.
    layers.edge = layers.peakBody;
    // Outside full mode, or without RMS data, an empty path replaces any earlier core, so none
    // lingers after a mode change.
    layers.rmsCore = renderMode_ == WaveformRenderMode::full && pyramid.hasRMS()
                         ? WaveformPath::path(WaveformPath::rmsBand(pyramid, samplesPerPixel_, firstColumn, count), 0,
                                              lane.height, gain)
                         : QPainterPath();
    // The paths use coordinates local to this frame, and paintEvent moves the painter to its top
    // left. Path coordinates thus stay small even far along a long recording.
    layers.frame = QRectF(double(lo), lane.top, double(count), lane.height);
}

void WaveformCanvasView::clearPaths() {
    // The layers and their colors remain; only the shapes go.
    for (auto& layers : channelLayers_) layers.peakBody = layers.rmsCore = layers.edge = QPainterPath();
    update();
}

void WaveformCanvasView::syncChannelLayers(std::size_t count) {
    channelLayers_.resize(count);
    // Layers just added by the resize have no wave colors yet.
    applyColors();
}

void WaveformCanvasView::applyColors() {
    for (auto& layers : channelLayers_) {
        layers.bodyColor = withAlpha(waveformColor_, 0.62);
        layers.coreColor = withAlpha(waveformColor_, 1.0);
        layers.edgeColor = withAlpha(waveformColor_, 0.70);
    }
    update();
}

// MARK: drawing

void WaveformCanvasView::paintEvent(QPaintEvent*) {
    // Brings the paths up to date if painting comes before the posted event, which then finds the
    // flag cleared and does nothing.
    layoutIfNeeded();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplies with each color's own alpha: a fade of 0.5 turns the body's 0.62 into 0.31.
    painter.setOpacity(fadeLevel_);
    QPen edgePen;
    edgePen.setWidthF(0.75);
    edgePen.setJoinStyle(Qt::RoundJoin);
    // Order matters within a layer: the core covers the body, and the edge is stroked over both.
    for (const auto& layers : channelLayers_) {
        painter.save();
        painter.translate(layers.frame.topLeft());
        painter.fillPath(layers.peakBody, layers.bodyColor);
        painter.fillPath(layers.rmsCore, layers.coreColor);
        edgePen.setColor(layers.edgeColor);
        painter.strokePath(layers.edge, edgePen);
        painter.restore();
    }
}

// MARK: scrolling and reculling

bool WaveformCanvasView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::LayoutRequest:
        layoutIfNeeded();
        return true;
    case QEvent::Resize:
        // Only requested here, so a burst of resizes ends in one rebuild; breaking out still lets
        // QWidget handle the event.
        requestLayout();
        break;
    case QEvent::ParentChange:
    case QEvent::Show:
        // Placed somewhere new: watch the enclosing scroll area, if any, and retry drawing.
        observeEnclosingScrollArea();
        if (parentWidget() || isVisible()) armRecull();
        break;
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture && onZoomFactor_) {
            // The gesture's value is a relative change, so 0.1 becomes a factor of 1.1.
            onZoomFactor_(1 + gesture->value());
            return true;
        }
        event->ignore();
        return false;
    }
    default: break;
    }
    return QWidget::event(event);
}

bool WaveformCanvasView::eventFilter(QObject* watched, QEvent* event) {
    if (observedViewport_ && watched == observedViewport_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        clipViewChanged();
    return QWidget::eventFilter(watched, event);
}

void WaveformCanvasView::observeEnclosingScrollArea() {
    // Runs at each show and each change of parent, so the old connections and filter go first;
    // otherwise one scroll step would be reported several times.
    for (const auto& connection : observations_) disconnect(connection);
    observations_.clear();
    if (observedViewport_) observedViewport_->removeEventFilter(this);
    observedScrollArea_ = enclosingScrollArea();
    observedViewport_ = observedScrollArea_ ? observedScrollArea_->viewport() : nullptr;
    if (!observedViewport_) return;
    observedViewport_->installEventFilter(this);
    for (QScrollBar* bar : {observedScrollArea_->horizontalScrollBar(), observedScrollArea_->verticalScrollBar()})
        observations_.push_back(connect(bar, &QScrollBar::valueChanged, this, [this] { clipViewChanged(); }));
}

void WaveformCanvasView::clipViewChanged() {
    const QRectF window = visibleWindow();
    if (window.width() < 1) return;
    const std::pair<double, double> span{window.left(), window.right()};
    // A repeat is skipped only if the size is unchanged and the rendered range still covers the
    // span; after an input change the range is empty and the request goes through.
    if (lastObservedVisibleX_ == span && renderedSize_ == size() && renderedRange_ &&
        renderedRange_->first <= std::int64_t(std::floor(span.first)) &&
        renderedRange_->second >= std::int64_t(std::ceil(span.second)))
        return;
    lastObservedVisibleX_ = span;
    requestLayout();
}

void WaveformCanvasView::recull() {
    ++recullCount_;
    // Forces a rebuild even when the window lies inside the old range.
    renderedRange_.reset();
    requestLayout();
}

void WaveformCanvasView::armRecull() {
    recullBudget_ = recullRetries;
    recull_.request();
}

// MARK: gestures

void WaveformCanvasView::wheelEvent(QWheelEvent* event) {
    if (onZoomFactor_ && (event->modifiers() & Qt::ControlModifier)) {
        // Touchpads report pixels; a plain wheel reports eighths of a degree, so a usual notch of
        // 120 becomes 15 and a zoom factor of 1.075.
        const double delta = event->pixelDelta().isNull() ? event->angleDelta().y() / 8.0 : event->pixelDelta().y();
        onZoomFactor_(1 + delta * 0.005);
        event->accept();
        return;
    }
    event->ignore(); // plain scrolling goes to the enclosing scroll area
}

bool WaveformCanvasView::scrub(QMouseEvent* event) {
    // False tells the mouse handlers to pass the event on to QWidget; both callbacks are needed to
    // scrub.
    if (!frameForX_ || !onScrub_) return false;
    onScrub_(frameForX_(event->position().x()));
    return true;
}

void WaveformCanvasView::mousePressEvent(QMouseEvent* event) {
    if (!scrub(event)) QWidget::mousePressEvent(event);
}

void WaveformCanvasView::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no button of its own, so the held buttons are checked; without this,
    // moves reported by mouse tracking would scrub as well.
    if (!(event->buttons() & Qt::LeftButton) || !scrub(event)) QWidget::mouseMoveEvent(event);
}

} // namespace norvi::editor
