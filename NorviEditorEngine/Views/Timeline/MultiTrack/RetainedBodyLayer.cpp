#include "NorviEditorEngine/Views/Timeline/MultiTrack/RetainedBodyLayer.h"

#include "NorviEditorEngine/Views/Ink/PixelScroll.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace norvi::editor {

RetainedBodyLayer::RetainedBodyLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RetainedBodyLayer::setLayers(std::vector<QWidget*> layers) {
    layers_.assign(layers.begin(), layers.end());
    invalidate();
    update();
}

void RetainedBodyLayer::follow() {
    if (watched_ != window()) {
        if (watched_) watched_->removeEventFilter(this);
        watched_ = window();
        watched_->installEventFilter(this);
    }
    const bool shown = wanted();
    if (shown != isHidden()) return;
    invalidate();
    setVisible(shown);
}

// The window's update request comes before it paints what is dirty.
bool RetainedBodyLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ && event->type() == QEvent::UpdateRequest) follow();
    return false;
}

void RetainedBodyLayer::paintEvent(QPaintEvent*) {
    fitImage();
    refresh(state());
    QPainter(this).drawImage(QPoint(0, 0), image_);
}

void RetainedBodyLayer::fitImage() {
    const double scale = devicePixelRatioF();
    const QSize pixels(std::max(1, int(std::lround(width() * scale))), std::max(1, int(std::lround(height() * scale))));
    if (image_.size() == pixels && image_.devicePixelRatio() == scale) return;
    image_ = QImage(pixels, QImage::Format_RGB32);
    image_.setDevicePixelRatio(scale);
    kept_.reset();
}

void RetainedBodyLayer::refresh(const State& now) {
    if (kept_ && kept_->signature == now.signature && kept_->surface == now.surface && scrollTo(now.origin)) {
        kept_ = now;
        return;
    }
    paintLayers(rect(), now.surface);
    ++wholeFrames_;
    kept_ = now;
}

// Only whole points that are whole device pixels move the layers' widgets and drawings alike.
bool RetainedBodyLayer::scrollTo(QPointF origin) {
    const QPointF by = origin - kept_->origin;
    if (by.isNull()) return true;
    const double scale = image_.devicePixelRatio();
    const bool whole = by.x() == std::round(by.x()) && by.y() == std::round(by.y()) && scale == std::round(scale);
    if (!whole || std::abs(by.x()) >= width() || std::abs(by.y()) >= height()) return false;
    const int s = int(scale);
    for (const QRect& pixels : scrollPixels(image_, int(by.x()) * s, int(by.y()) * s))
        paintLayers(QRect(pixels.topLeft() / s, pixels.size() / s), kept_->surface);
    ++scrolledFrames_;
    return true;
}

void RetainedBodyLayer::paintLayers(const QRect& area, const QColor& surface) {
    QPainter painter(&image_);
    painter.setClipRect(area);
    painter.fillRect(area, surface);
    for (const QPointer<QWidget>& layer : layers_) {
        if (!layer || !layer->isVisible()) continue;
        const QPoint at = layer->pos() - pos();
        const QRegion source = QRegion(area.translated(-at)) & layer->rect();
        if (source.isEmpty()) continue;
        layer->render(&painter, at + source.boundingRect().topLeft(), source, QWidget::DrawChildren);
    }
}

} // namespace norvi::editor
