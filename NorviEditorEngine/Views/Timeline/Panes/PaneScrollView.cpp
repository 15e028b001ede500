/*
 * Holds a scroll origin over a document larger than the widget. Direct scrolls, animated steps and
 * size changes all clamp the origin and pass it to setOrigin(), which reports real changes through
 * onBoundsChanged.
 */
#include "NorviEditorEngine/Views/Timeline/Panes/PaneScrollView.h"

#include "NorviEditorEngine/Views/Motion/Easing.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

PaneScrollView::PaneScrollView(kadro::Executor main, std::shared_ptr<kadro::Clock> clock, QWidget* parent)
    : QWidget(parent), animation_(std::move(main), std::move(clock)) {}

QPointF PaneScrollView::clamped(QPointF origin) const {
    const double maxX = std::max(0.0, documentSize_.width() - width());
    // The inset extends the vertical range: a document of 500 with an inset of 50 in a height of
    // 300 scrolls to 250. A document smaller than the view stays at 0.
    const double maxY = std::max(0.0, documentSize_.height() + bottomInset_ - height());
    return {std::clamp(origin.x(), 0.0, maxX), std::clamp(origin.y(), 0.0, maxY)};
}

void PaneScrollView::setDocumentSize(QSizeF size) {
    if (size == documentSize_) return;
    documentSize_ = size;
    setOrigin(clamped(origin_));
}

void PaneScrollView::setBottomInset(double inset) {
    if (inset == bottomInset_) return;
    bottomInset_ = inset;
    setOrigin(clamped(origin_));
}

void PaneScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setOrigin(clamped(origin_));
}

void PaneScrollView::scrollTo(QPointF origin) {
    // Without this, a running animation would overwrite the new origin at its next step.
    animation_.stop();
    setOrigin(clamped(origin));
}

void PaneScrollView::setOrigin(QPointF origin) {
    if (origin == origin_) return;
    origin_ = origin;
    if (onBoundsChanged) onBoundsChanged();
}

void PaneScrollView::animateTo(QPointF target, double seconds) {
    const QPointF from = origin_;
    const double start = animation_.now();
    if (seconds <= 0) return scrollTo(target);
    // Between whole points the steps stay on whole points, so that what is drawn moves by whole pixels.
    const auto whole = [](QPointF p) { return p.x() == std::round(p.x()) && p.y() == std::round(p.y()); };
    const bool snaps = whole(from) && whole(target);
    animation_.repeat(std::chrono::microseconds(16667), [this, from, target, start, seconds, snaps] {
        // Progress comes from the clock, not from a count of steps, so late ticks do not lengthen
        // the scroll.
        const double u = std::min(1.0, (animation_.now() - start) / seconds);
        const QPointF step = from + (target - from) * easeOutCubic(u);
        setOrigin(clamped(snaps ? QPointF(std::round(step.x()), std::round(step.y())) : step));
        if (u >= 1) animation_.stop();
    });
}

bool PaneScrollView::place(QWidget& child, const QRectF& documentRect) const {
    const QRectF shown = documentRect.intersected(visibleRect());
    if (shown.isEmpty()) return false;
    const QRectF local = shown.translated(-origin_);
    // Rounds outward so that partly covered pixels are included. QRect's corner is inclusive,
    // hence the -1: 10.3 to 50.2 becomes pixels 10 to 50.
    child.setGeometry(QRect(QPoint(int(std::floor(local.left())), int(std::floor(local.top()))),
                            QPoint(int(std::ceil(local.right())) - 1, int(std::ceil(local.bottom())) - 1)));
    return true;
}

} // namespace norvi::editor
