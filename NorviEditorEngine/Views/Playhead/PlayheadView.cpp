/*
 * Paints the playhead, turns a drag of it into scrub callbacks, and shapes the masks of the
 * playhead and its container. A press records where the drag began, each move shifts the widget
 * and then reports its new centre, and the release reports the centre once more. When the playhead
 * moves, resizes, shows or hides, its container rebuilds its own mask from its children.
 */
#include "NorviEditorEngine/Views/Playhead/PlayheadView.h"

#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Ink/RuleFill.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace norvi::editor {

namespace {

QRect handleBand(const QWidget& view) {
    return QRect(0, 0, view.width(), int(PlayheadView::handleHeight));
}

} // namespace

PlayheadView::PlayheadView(QWidget* parent) : QWidget(parent), color_(EditorInk::playhead()) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void PlayheadView::setColor(const QColor& color) {
    color_ = color;
    update();
}

bool PlayheadView::hitsHandle(const QPointF& inParent) const {
    if (!parentWidget()) return false;
    const QPointF p = inParent - QPointF(geometry().topLeft());
    // The whole band counts, edges included, not just the triangle: with the playhead at x 100 and
    // 12 wide, x from 100 to 112 hits.
    return p.y() >= 0 && p.y() <= handleHeight && p.x() >= 0 && p.x() <= width();
}

void PlayheadView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double mid = width() / 2.0;
    QColor line = color_;
    line.setAlphaF(float(EditorInk::playheadLineAlpha));
    fillRule(painter, QRectF(mid - 0.5, handleHeight, 1, std::max(height() - handleHeight, 0.0)), line);
    // Turned on only after the line, for the slanted sides of the triangle.
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath handle;
    handle.moveTo(mid - 6, 0);
    handle.lineTo(mid + 6, 0);
    handle.lineTo(mid, handleHeight);
    handle.closeSubpath();
    painter.fillPath(handle, color_);
}

void PlayheadView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The widget only takes events inside its handle band; the line never blocks a click.
    QRegion region(handleBand(*this));
    // A mask clips painting as well as the mouse, so the line's column has to be in it to be seen.
    // At 13 by 100 that is x 6, from y 12 down, 88 high.
    region +=
        QRect(int(width() / 2.0 - 0.5), int(handleHeight), 1, std::max(0, height() - int(handleHeight)));
    setMask(region);
    notifyClip();
}

void PlayheadView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    notifyClip();
}

void PlayheadView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    notifyClip();
}

void PlayheadView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    notifyClip();
}

void PlayheadView::notifyClip() {
    // Under any other parent there is no container mask to keep in step.
    if (auto* clip = dynamic_cast<PlayheadClipView*>(parentWidget())) clip->refreshHitRegion();
}

void PlayheadView::mousePressEvent(QMouseEvent* event) {
    // Window coordinates, because the widget moves during the drag and a position local to it
    // would shift along.
    dragStartWindowX_ = event->scenePosition().x();
    dragStartFrameX_ = geometry().x();
    if (onScrubBegan) onScrubBegan();
}

void PlayheadView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // The left limit puts the centre on the parent's left edge: a width of 12 stops at x -6. There
    // is no limit on the right here.
    const double x =
        std::max(dragStartFrameX_ + (event->scenePosition().x() - dragStartWindowX_), -0.5 * width());
    move(int(std::lround(x)), geometry().y());
    // Reported after the move, so the listener gets the centre as placed, rounded to a whole x.
    if (onScrubMoved) onScrubMoved(centerX());
}

void PlayheadView::mouseReleaseEvent(QMouseEvent*) {
    if (onScrubEnded) onScrubEnded(centerX());
}

PlayheadClipView::PlayheadClipView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    refreshHitRegion();
}

void PlayheadClipView::refreshHitRegion() {
    QRegion region;
    for (QObject* child : children())
        if (auto* playhead = dynamic_cast<PlayheadView*>(child); playhead && !playhead->isHidden())
            region += handleBand(*playhead).translated(playhead->pos()) |
                      QRect(int(playhead->centerX() - 0.5), int(PlayheadView::handleHeight), 1,
                            std::max(0, playhead->height() - int(PlayheadView::handleHeight)));
    // An empty mask would mean "no mask"; a one-pixel corner outside any row keeps it empty in effect.
    setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

void PlayheadClipView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refreshHitRegion();
}

// A child added from its own constructor is not yet a PlayheadView to the cast; its later move,
// resize or show event brings it into the region.
void PlayheadClipView::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    refreshHitRegion();
}

} // namespace norvi::editor
