#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineZoom.h"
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

TimelineZoom::TimelineZoom(MultiTrackLayoutView& view, kadro::Executor main,
                           std::shared_ptr<kadro::Clock> clock)
    : view_(view), timer_(std::move(main), std::move(clock)) {}

// Horizontal zoom.

void TimelineZoom::applyZoom(double toPPS, double focalTime, double viewportX) {
    const double pps = std::clamp(toPPS, view_.zoomMin, view_.zoomMax);
    view_.pointsPerSecond = pps;
    view_.setPointsPerSecond(pps);
    view_.setContentWidth(view_.duration * pps);
    const bool was = std::exchange(view_.isAutoScrolling_, true); // a clamp of the origin is the view's own
    view_.layout_.sizeBody(view_.contentWidth_, view_.lanesHeight_);
    view_.isAutoScrolling_ = was;
    view_.ruler_->setPointsPerSecond(pps);
    const double maxX = std::max(0.0, view_.bodyScroll_->documentSize().width() - view_.bodyScroll_->width());
    const double x = std::min(maxX, std::max(0.0, focalTime * pps - viewportX));
    view_.scrolls_.scrollBody(QPointF(x, view_.bodyScroll_->origin().y()));
    view_.positionSelection();
    view_.layout_.refreshGrid();
    view_.repositionPlayheadForScroll();
    view_.suspendSynchronousPresentation();
}

void TimelineZoom::zoom(double magnification, QPointF locationInWindow) {
    if (view_.pointsPerSecond <= 0) return;
    timer_.stop();
    const double viewportX = view_.bodyScroll_->mapFrom(view_.window(), locationInWindow.toPoint()).x();
    const double docX = viewportX + view_.bodyScroll_->origin().x();
    applyZoom((magnification + 1) * view_.pointsPerSecond, docX / view_.pointsPerSecond, viewportX);
}

void TimelineZoom::animateZoom(double toPPS, double focalTime, double viewportX) {
    const double target = std::clamp(toPPS, view_.zoomMin, view_.zoomMax);
    if (std::abs(target - view_.pointsPerSecond) <= 0.5) {
        timer_.stop();
        return applyZoom(target, focalTime, viewportX);
    }
    glide_ = {view_.pointsPerSecond, target, focalTime, viewportX, view_.now()};
    timer_.repeat(std::chrono::microseconds(16667), [this] { tick(); });
}

void TimelineZoom::tick() {
    const double u = glide_.progress(view_.now());
    // The last frame lands on the target exactly, in one pass.
    applyZoom(u < 1 ? glide_.scaleAt(u) : glide_.toPPS, glide_.focalTime, glide_.viewportX);
    if (u >= 1) timer_.stop();
}

void TimelineZoom::animatedZoom(double factor) {
    const double w = view_.bodyScroll_->width();
    if (view_.pointsPerSecond <= 0 || w <= 1 || view_.duration <= 0) return;
    animateZoom(factor * view_.pointsPerSecond,
                (view_.bodyScroll_->origin().x() + w / 2) / view_.pointsPerSecond, w / 2);
}

void TimelineZoom::performZoomToSelection() {
    const double w = view_.bodyScroll_->width();
    if (!view_.selection_ || view_.selection_->duration() <= 0 || view_.duration <= 0 || w <= 1) return;
    animateZoom(w / view_.selection_->duration(), view_.selection_->start, 0);
}

void TimelineZoom::performZoomToFit() {
    const double w = view_.bodyScroll_->width();
    if (view_.duration <= 0 || w <= 1) return;
    animateZoom(w / (view_.duration * 1.02), 0, 0);
}

// Vertical zoom.

void TimelineZoom::applyVerticalZoom(double toFactor, double focalDocY, double viewportY) {
    if (view_.verticalZoom <= 0) return;
    const double next = std::clamp(toFactor, view_.verticalZoomMin, view_.verticalZoomMax);
    if (next == view_.verticalZoom) return;
    const double ratio = next / view_.verticalZoom;
    view_.verticalZoom = next;
    view_.setVerticalZoom(next);
    view_.setLanesHeight(std::max(0.0, view_.lanesHeight_ * ratio));
    const bool was = std::exchange(view_.isAutoScrolling_, true);
    view_.layout_.sizeBody(view_.contentWidth_, view_.lanesHeight_);
    view_.gutterScroll_->setDocumentSize(QSizeF(view_.gutterWidth_, view_.lanesHeight_));
    view_.gutterHost_->setFrame(QRectF(0, 0, view_.gutterWidth_, view_.lanesHeight_));
    view_.isAutoScrolling_ = was;
    view_.waveformOverlay_->setRowHeight(view_.gridView_->rowHeight() * ratio);
    view_.suspendSynchronousPresentation();
    const double maxY =
        std::max(0.0, view_.bodyScroll_->documentSize().height() - view_.bodyScroll_->height());
    view_.scrolls_.scrollBody(QPointF(view_.bodyScroll_->origin().x(),
                                      std::min(maxY, std::max(0.0, focalDocY * ratio - viewportY))));
}

// Deferred zoom requests: each carries its generation, so only the latest of one turn runs.

void TimelineZoom::requestZoomToSelection() {
    requestDeferred(&TimelineZoom::zoomRequest_, &TimelineZoom::performZoomToSelection);
}

void TimelineZoom::requestZoomToFit() {
    requestDeferred(&TimelineZoom::fitRequest_, &TimelineZoom::performZoomToFit);
}

void TimelineZoom::requestDeferred(std::uint64_t TimelineZoom::*request, void (TimelineZoom::*perform)()) {
    const std::uint64_t generation = ++(this->*request);
    std::weak_ptr<MultiTrackLayoutView*> weak = view_.weakHandle();
    asio::post(view_.runtime_.main, [weak, generation, request, perform] {
        if (const auto view = weak.lock(); view && (*view)->zoom_.*request == generation) {
            TimelineZoom& zoom = (*view)->zoom_;
            ++zoom.zoomRequestsRun_;
            (zoom.*perform)();
        }
    });
}

} // namespace norvi::editor
