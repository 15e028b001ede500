#include "NorviEditorEngine/Views/Timeline/MultiTrack/RetainedBodyLayer.h"

#include "NorviEditorEngine/Views/Ink/PixelScroll.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>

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

// The image holds the view's columns turned around by the phase: the view's first column is kept at
// the phase, and the columns that do not fit after it from the image's left edge on.
void RetainedBodyLayer::paintEvent(QPaintEvent*) {
    fitImage();
    refresh(state());
    QPainter painter(this);
    const int split = image_.width() - phase_;
    painter.drawImage(QPointF(0, 0), image_, QRectF(phase_, 0, split, image_.height()));
    if (phase_ > 0)
        painter.drawImage(QPointF(split / image_.devicePixelRatio(), 0), image_,
                          QRectF(0, 0, phase_, image_.height()));
}

void RetainedBodyLayer::fitImage() {
    const double scale = devicePixelRatioF();
    const QSize pixels(std::max(1, int(std::lround(width() * scale))),
                       std::max(1, int(std::lround(height() * scale))));
    if (image_.size() == pixels && image_.devicePixelRatio() == scale) return;
    image_ = QImage(pixels, QImage::Format_RGB32);
    image_.setDevicePixelRatio(scale);
    phase_ = 0;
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

// Only whole points that are whole device pixels move the layers' widgets and drawings alike. Rows
// move; columns turn the phase.
bool RetainedBodyLayer::scrollTo(QPointF origin, QRegion& exposed) {
    const QPointF by = origin - kept_->origin;
    if (by.isNull()) return true;
    const double scale = image_.devicePixelRatio();
    const bool whole =
        by.x() == std::round(by.x()) && by.y() == std::round(by.y()) && scale == std::round(scale);
    if (!whole || std::abs(by.x()) >= width() || std::abs(by.y()) >= height()) return false;
    const int s = int(scale), dx = int(by.x()), dy = int(by.y()), w = width(), h = height();
    if (dy != 0) scrollPixels(image_, 0, dy * s);
    phase_ = ((phase_ + dx * s) % image_.width() + image_.width()) % image_.width();
    const QRect kept = dy > 0 ? QRect(0, 0, w, h - dy) : QRect(0, -dy, w, h + dy);
    if (dy != 0) exposed += dy > 0 ? QRect(0, h - dy, w, dy) : QRect(0, 0, w, -dy);
    if (dx != 0)
        exposed += dx > 0 ? QRect(w - dx, kept.y(), dx, kept.height()) : QRect(0, kept.y(), -dx, kept.height());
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
    // The view's columns before the split are kept from the phase on, the others from the left edge;
    // only a whole scale turns the phase.
    const int scale = int(std::lround(image_.devicePixelRatio()));
    const int split = phase_ == 0 ? width() : (image_.width() - phase_) / scale, shift = phase_ / scale;
    const std::pair<QRect, int> pieces[] = {{QRect(0, 0, split, height()), shift},
                                            {QRect(split, 0, width() - split, height()), shift - width()}};
    for (const auto& [piece, by] : pieces) {
        const QRegion part = area & piece;
        if (part.isEmpty()) continue;
        painter.save();
        painter.translate(by, 0);
        painter.setClipRegion(part);
        for (const QRect& r : part) painter.fillRect(r, surface);
        for (const QPointer<QWidget>& layer : layers_) {
            if (!layer || !layer->isVisible()) continue;
            const QPoint at = layer->pos() - pos();
            const QRegion source = part.translated(-at) & layer->rect();
            if (source.isEmpty()) continue;
            layer->render(&painter, at + source.boundingRect().topLeft(), source, QWidget::DrawChildren);
        }
        painter.restore();
    }
}

} // namespace norvi::editor
