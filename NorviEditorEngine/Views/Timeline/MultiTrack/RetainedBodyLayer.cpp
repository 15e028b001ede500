#include "NorviEditorEngine/Views/Timeline/MultiTrack/RetainedBodyLayer.h"

#include "NorviEditorEngine/Views/Ink/PixelScroll.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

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
    const QSize pixels(std::max(1, int(std::lround(width() * scale))),
                       std::max(1, int(std::lround(height() * scale))));
    if (image_.size() == pixels && image_.devicePixelRatio() == scale) return;
    image_ = QImage(pixels, QImage::Format_RGB32);
    image_.setDevicePixelRatio(scale);
    kept_.reset();
}

void RetainedBodyLayer::refresh(const State& now) {
    if (kept_ && kept_->signature == now.signature && kept_->surface == now.surface && scrollTo(now.origin)) {
        const QPoint by = (now.origin - kept_->origin).toPoint();
        repaintChangedParts(now);
        for (const QRect& area : unsettled_)
            if (const QRect moved = area.translated(-by) & rect(); !moved.isEmpty())
                paintLayers(moved, now.surface);
    } else {
        paintLayers(rect(), now.surface);
        ++wholeFrames_;
    }
    kept_ = now;
    unsettled_ = unsettled();
}

// Only whole points that are whole device pixels move the layers' widgets and drawings alike.
bool RetainedBodyLayer::scrollTo(QPointF origin) {
    const QPointF by = origin - kept_->origin;
    if (by.isNull()) return true;
    const double scale = image_.devicePixelRatio();
    const bool whole =
        by.x() == std::round(by.x()) && by.y() == std::round(by.y()) && scale == std::round(scale);
    if (!whole || std::abs(by.x()) >= width() || std::abs(by.y()) >= height()) return false;
    const int s = int(scale);
    for (const QRect& pixels : scrollPixels(image_, int(by.x()) * s, int(by.y()) * s))
        paintLayers(QRect(pixels.topLeft() / s, pixels.size() / s), kept_->surface);
    ++scrolledFrames_;
    return true;
}

// A part in view in one frame and not the other lies, in view, in what scrolled in; only parts in both
// that changed repaint pixels that were kept.
void RetainedBodyLayer::repaintChangedParts(const State& now) {
    const auto key = [](const Part& p) {
        return std::tuple(p.look, p.rect.x(), p.rect.y(), p.rect.width(), p.rect.height());
    };
    const auto order = [&key](const Part& a, const Part& b) { return key(a) < key(b); };
    std::vector<Part> before = kept_->parts, after = now.parts, changed;
    std::sort(before.begin(), before.end(), order);
    std::sort(after.begin(), after.end(), order);
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                  std::back_inserter(changed), order);
    for (const Part& part : changed) {
        const QRect area = part.rect.translated(-now.origin).toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
        if (area.isEmpty()) continue;
        paintLayers(area, now.surface);
        ++partRepaints_;
    }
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
