#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"

#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"
#include "NorviEditorEngine/Views/Timeline/Panes/SyncedPaneScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Ruler/TimeRulerView.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include <asio/post.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace norvi::editor {

// Scroll synchronisation: one guard keeps a handler's own scrolls from re-entering any handler.

void MultiTrackLayoutView::bodyScrolled() {
    if (isSyncing_) return;
    isSyncing_ = true;
    const QPointF o = bodyScroll_->origin();
    if (rulerScroll_->origin().x() != o.x())
        rulerScroll_->scrollTo(QPointF(o.x(), rulerScroll_->origin().y()));
    ruler_->setVisibleRect(rulerScroll_->visibleRect());
    if (gutterScroll_->origin().y() != o.y())
        gutterScroll_->scrollTo(QPointF(gutterScroll_->origin().x(), o.y()));
    gutterHost_->refresh();
    trailingGutterHost_->refresh();
    lanesHost_->refresh();
    repositionPlayheadForScroll();
    gridView_->setContentOffsetX(o.x());
    gridView_->setContentOffsetY(o.y());
    frontGridView_->setContentOffsetX(o.x());
    waveformOverlay_->setContentOffsetX(o.x());
    waveformOverlay_->setContentOffsetY(o.y());
    placeTint();
    updateRowVirtualization();
    updateColumnVirtualization();
    refreshTrailingLanes();
    // A scroll the view did not make itself (its own are flagged or animated) stops following.
    if (isPlaying_ && isFollowing && !isAutoScrolling_ && !bodyScroll_->isAnimating()) setFollowing(false);
    isSyncing_ = false;
}

void MultiTrackLayoutView::rulerScrolled() {
    if (isSyncing_) return;
    isSyncing_ = true;
    ruler_->setVisibleRect(rulerScroll_->visibleRect());
    if (bodyScroll_->origin().x() != rulerScroll_->origin().x())
        bodyScroll_->scrollTo(QPointF(rulerScroll_->origin().x(), bodyScroll_->origin().y()));
    isSyncing_ = false;
}

void MultiTrackLayoutView::gutterScrolled() {
    if (isSyncing_) return;
    isSyncing_ = true;
    gutterHost_->refresh();
    trailingGutterHost_->refresh();
    if (bodyScroll_->origin().y() != gutterScroll_->origin().y())
        bodyScroll_->scrollTo(QPointF(bodyScroll_->origin().x(), gutterScroll_->origin().y()));
    updateRowVirtualization();
    isSyncing_ = false;
}

// A scroll the view makes itself: following stays on.
void MultiTrackLayoutView::scrollBody(QPointF to) {
    const bool was = std::exchange(isAutoScrolling_, true);
    bodyScroll_->scrollTo(to);
    isAutoScrolling_ = was;
}

// Horizontal zoom.

void MultiTrackLayoutView::applyZoom(double toPPS, double focalTime, double viewportX) {
    const double pps = std::clamp(toPPS, zoomMin, zoomMax);
    pointsPerSecond = pps;
    setPointsPerSecond(pps);
    setContentWidth(duration * pps);
    const bool was = std::exchange(isAutoScrolling_, true); // a clamp of the origin is the view's own
    sizeBody(contentWidth_, lanesHeight_);
    isAutoScrolling_ = was;
    ruler_->setPointsPerSecond(pps);
    const double maxX = std::max(0.0, bodyScroll_->documentSize().width() - bodyScroll_->width());
    const double x = std::min(maxX, std::max(0.0, focalTime * pps - viewportX));
    scrollBody(QPointF(x, bodyScroll_->origin().y()));
    positionSelection();
    refreshGrid();
    repositionPlayheadForScroll();
    suspendSynchronousPresentation();
}

void MultiTrackLayoutView::zoom(double magnification, QPointF locationInWindow) {
    if (pointsPerSecond <= 0) return;
    zoomTimer_.stop();
    const double viewportX = bodyScroll_->mapFrom(window(), locationInWindow.toPoint()).x();
    const double docX = viewportX + bodyScroll_->origin().x();
    applyZoom((magnification + 1) * pointsPerSecond, docX / pointsPerSecond, viewportX);
}

void MultiTrackLayoutView::animateZoom(double toPPS, double focalTime, double viewportX) {
    const double target = std::clamp(toPPS, zoomMin, zoomMax);
    if (std::abs(target - pointsPerSecond) <= 0.5) {
        zoomTimer_.stop();
        return applyZoom(target, focalTime, viewportX);
    }
    zoomGlide_ = {pointsPerSecond, target, focalTime, viewportX, now()};
    zoomTimer_.repeat(std::chrono::microseconds(16667), [this] { zoomTick(); });
}

void MultiTrackLayoutView::zoomTick() {
    const double u = zoomGlide_.progress(now());
    applyZoom(zoomGlide_.scaleAt(u), zoomGlide_.focalTime, zoomGlide_.viewportX);
    if (u < 1) return;
    applyZoom(zoomGlide_.toPPS, zoomGlide_.focalTime, zoomGlide_.viewportX);
    zoomTimer_.stop();
}

void MultiTrackLayoutView::animatedZoom(double factor) {
    const double w = bodyScroll_->width();
    if (pointsPerSecond <= 0 || w <= 1 || duration <= 0) return;
    animateZoom(factor * pointsPerSecond, (bodyScroll_->origin().x() + w / 2) / pointsPerSecond, w / 2);
}

void MultiTrackLayoutView::performZoomToSelection() {
    const double w = bodyScroll_->width();
    if (!selection_ || selection_->duration() <= 0 || duration <= 0 || w <= 1) return;
    animateZoom(w / selection_->duration(), selection_->start, 0);
}

void MultiTrackLayoutView::performZoomToFit() {
    const double w = bodyScroll_->width();
    if (duration <= 0 || w <= 1) return;
    animateZoom(w / (duration * 1.02), 0, 0);
}

// Vertical zoom.

void MultiTrackLayoutView::applyVerticalZoom(double toFactor, double focalDocY, double viewportY) {
    if (verticalZoom <= 0) return;
    const double next = std::clamp(toFactor, verticalZoomMin, verticalZoomMax);
    if (next == verticalZoom) return;
    const double ratio = next / verticalZoom;
    verticalZoom = next;
    setVerticalZoom(next);
    setLanesHeight(std::max(0.0, lanesHeight_ * ratio));
    const bool was = std::exchange(isAutoScrolling_, true);
    sizeBody(contentWidth_, lanesHeight_);
    gutterScroll_->setDocumentSize(QSizeF(gutterWidth_, lanesHeight_));
    gutterHost_->setFrame(QRectF(0, 0, gutterWidth_, lanesHeight_));
    isAutoScrolling_ = was;
    waveformOverlay_->setRowHeight(gridView_->rowHeight() * ratio);
    suspendSynchronousPresentation();
    const double maxY = std::max(0.0, bodyScroll_->documentSize().height() - bodyScroll_->height());
    scrollBody(
        QPointF(bodyScroll_->origin().x(), std::min(maxY, std::max(0.0, focalDocY * ratio - viewportY))));
}

} // namespace norvi::editor

namespace norvi::editor {

// Deferred zoom requests: each carries its generation, so only the latest of one turn runs.

void MultiTrackLayoutView::requestZoomToSelection() {
    const std::uint64_t generation = ++zoomRequest_;
    std::weak_ptr<MultiTrackLayoutView*> weak = self_;
    asio::post(runtime_.main, [weak, generation] {
        if (const auto view = weak.lock(); view && (*view)->zoomRequest_ == generation) {
            ++(*view)->zoomRequestsRun_;
            (*view)->performZoomToSelection();
        }
    });
}

void MultiTrackLayoutView::requestZoomToFit() {
    const std::uint64_t generation = ++fitRequest_;
    std::weak_ptr<MultiTrackLayoutView*> weak = self_;
    asio::post(runtime_.main, [weak, generation] {
        if (const auto view = weak.lock(); view && (*view)->fitRequest_ == generation) {
            ++(*view)->zoomRequestsRun_;
            (*view)->performZoomToFit();
        }
    });
}

} // namespace norvi::editor
