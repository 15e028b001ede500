/*
 * Decides whether the painter's state lets an image stand in for a fill, then finds or renders
 * that image and draws it at whole device pixels. The key holds the anchor's fraction of a pixel,
 * so one image serves positions that differ by whole pixels.
 */
#include "NorviEditorEngine/Views/Ink/KeptFills.h"

#include <QPainter>

#include <cmath>

namespace norvi::editor {

namespace {

// Only a move by whole device pixels, composited over the target at full opacity, leaves a kept fill's
// pixels those of the fill.
bool movesWhole(const QPainter& painter) {
    const QTransform& device = painter.deviceTransform();
    return device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
           device.dy() == std::floor(device.dy()) &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1;
}

} // namespace

KeptFills::KeptFills(std::size_t capacity) : capacity_(capacity) {}

void KeptFills::fill(QPainter& painter, std::uint64_t shape, QPointF anchor,
                     const std::function<QPainterPath()>& path, const QColor& colour) {
    if (!movesWhole(painter)) {
        painter.fillPath(path(), colour);
        return;
    }
    const QTransform& device = painter.deviceTransform();
    const QPointF at(anchor.x() + device.dx(), anchor.y() + device.dy());
    const QPoint pixel(int(std::floor(at.x())), int(std::floor(at.y())));
    // Anchors at device x 10.25 and 37.25 both leave the fraction 0.25, so they share an image,
    // drawn 27 pixels apart.
    const Key key{shape, colour.rgba(), int(painter.renderHints()), at.x() - pixel.x(), at.y() - pixel.y()};
    const Image& image = kept(painter, key, pixel, path, colour);
    if (image.pixels.isNull()) return;
    painter.save();
    const QPoint origin = pixel + image.offset;
    // The inverse cancels the painter's whole device transform and leaves a bare move to origin,
    // so image pixels land one to one.
    painter.setWorldTransform(QTransform::fromTranslate(origin.x(), origin.y()) * device.inverted() *
                              painter.worldTransform());
    painter.drawImage(QPointF(0, 0), image.pixels);
    painter.restore();
}

// The path is placed as the painter places it, then moved by whole device pixels into the image.
const KeptFills::Image& KeptFills::kept(QPainter& painter, const Key& key, QPoint pixel,
                                        const std::function<QPainterPath()>& path, const QColor& colour) {
    if (const auto found = images_.find(key); found != images_.end()) return found->second;
    // Cleared before the insertion below, so the reference returned stays valid until a later
    // call.
    if (images_.size() >= capacity_) images_.clear();
    const QPainterPath placed = painter.deviceTransform().map(path());
    const QRectF bounds = placed.boundingRect();
    Image& image = images_[key];
    // An empty path keeps a null image, so path() isn't called again for this key and fill() draws
    // nothing.
    if (bounds.isEmpty()) return image;
    // A pixel of margin holds the antialiased edges: bounds from 3.2 to 7.5 give origin 2 and size
    // 7, columns 2 to 8.
    const QPoint origin(int(std::floor(bounds.left())) - 1, int(std::floor(bounds.top())) - 1);
    const QSize size(int(std::ceil(bounds.right())) - origin.x() + 1,
                     int(std::ceil(bounds.bottom())) - origin.y() + 1);
    image.offset = origin - pixel;
    image.pixels = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image.pixels.fill(Qt::transparent);
    QPainter into(&image.pixels);
    into.setRenderHints(painter.renderHints());
    into.translate(-origin.x(), -origin.y());
    into.fillPath(placed, colour);
    return image;
}

} // namespace norvi::editor
