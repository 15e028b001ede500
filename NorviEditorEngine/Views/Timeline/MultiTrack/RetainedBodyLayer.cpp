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

// What scrolled in, the parts that changed and what was not final are painted in one pass of the
// layers: each area gets the pixels its own paint would give it.
void RetainedBodyLayer::refresh(const State& now) {
    QRegion dirty;
    if (kept_ && kept_->signature == now.signature && kept_->surface == now.surface && scrollTo(now.origin, dirty)) {
        const QPoint by = (now.origin - kept_->origin).toPoint();
        addChangedParts(now, dirty);
        for (const QRect& area : unsettled_)
            dirty += area.translated(-by) & rect();
    } else {
        dirty = rect();
        ++wholeFrames_;
    }
    paintLayers(dirty, now.surface);
    kept_ = now;
    unsettled_ = unsettled();
}

// Only whole points that are whole device pixels move the layers' widgets and drawings alike.
bool RetainedBodyLayer::scrollTo(QPointF origin, QRegion& exposed) {
    const QPointF by = origin - kept_->origin;
    if (by.isNull()) return true;
    const double scale = image_.devicePixelRatio();
    const bool whole =
        by.x() == std::round(by.x()) && by.y() == std::round(by.y()) && scale == std::round(scale);
    if (!whole || std::abs(by.x()) >= width() || std::abs(by.y()) >= height()) return false;
    const int s = int(scale);
    for (const QRect& pixels : scrollPixels(image_, int(by.x()) * s, int(by.y()) * s))
        exposed += QRect(pixels.topLeft() / s, pixels.size() / s);
    ++scrolledFrames_;
    return true;
}

// A part in view in one frame and not the other lies, in view, in what scrolled in; only parts in both
// that changed repaint pixels that were kept.
void RetainedBodyLayer::addChangedParts(const State& now, QRegion& dirty) {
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
        dirty += area;
        ++partRepaints_;
    }
}

void RetainedBodyLayer::paintLayers(const QRegion& area, const QColor& surface) {
    if (area.isEmpty()) return;
    QPainter painter(&image_);
    painter.setClipRegion(area);
    for (const QRect& r : area) painter.fillRect(r, surface);
    for (const QPointer<QWidget>& layer : layers_) {
        if (!layer || !layer->isVisible()) continue;
        const QPoint at = layer->pos() - pos();
        const QRegion source = area.translated(-at) & layer->rect();
        if (source.isEmpty()) continue;
        layer->render(&painter, at + source.boundingRect().topLeft(), source, QWidget::DrawChildren);
    }
}

} // namespace norvi::editor
