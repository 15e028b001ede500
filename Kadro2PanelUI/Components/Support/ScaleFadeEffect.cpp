/*
 * Draws its source through a pixmap whose scale and opacity follow one progress value, skipping
 * the pixmap at the end of the range.
 */
#include "Kadro2PanelUI/Components/Support/ScaleFadeEffect.h"

#include <QPainter>

#include <algorithm>

namespace kadro {

ScaleFadeEffect::ScaleFadeEffect(double startScale, QObject* parent, Anchor anchor)
    : QGraphicsEffect(parent), startScale_(startScale), anchor_(anchor) {}

void ScaleFadeEffect::setProgress(double progress) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    update();
}

double ScaleFadeEffect::scale() const {
    // A start scale of 0.9 at progress 0.5 gives 0.95.
    return startScale_ + (1 - startScale_) * progress_;
}

void ScaleFadeEffect::draw(QPainter* painter) {
    if (progress_ >= 1) {
        drawSource(painter);
        return;
    }
    if (progress_ <= 0) return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
    const QPointF centre = anchor_ == Anchor::top ? QPointF(bounds.center().x(), bounds.top()) : bounds.center();
    painter->save();
    // Multiplying keeps an opacity already set on the painter.
    painter->setOpacity(painter->opacity() * progress_);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling between these two moves keeps the anchor point in place.
    painter->translate(centre);
    painter->scale(scale(), scale());
    painter->translate(-centre);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace kadro
