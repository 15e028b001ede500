#pragma once
// Antialiased fills of small paths kept as images between paints. Each image holds one fill over clear
// pixels, placed as the path lies within a device pixel; drawn over the target where the fill would be,
// it leaves the fill's own pixels there. So it stands for the fill wherever the painter moves by whole
// device pixels only and composites over the target at full opacity; elsewhere the path is filled as it
// is. A path is known by the caller's shape (its form about an anchor point) and colour.
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>

class QPainter;

namespace norvi::editor {

class KeptFills {
public:
    // Past `capacity` fills, a new one starts the kept fills afresh.
    explicit KeptFills(std::size_t capacity = 512);

    // Fills `path()` as painter.fillPath does; `shape` names the path's form about `anchor`.
    void fill(QPainter& painter, std::uint64_t shape, QPointF anchor,
              const std::function<QPainterPath()>& path, const QColor& colour);
    void clear() { images_.clear(); }
    // Fills kept as images.
    std::size_t size() const noexcept { return images_.size(); }

private:
    // The shape, the colour, the painter's hints and where the anchor lies within a device pixel.
    using Key = std::tuple<std::uint64_t, QRgb, int, double, double>;
    struct Image {
        QImage pixels;
        QPoint offset; // the image's top left from the anchor's device pixel
    };
    const Image& kept(QPainter& painter, const Key& key, QPoint pixel,
                      const std::function<QPainterPath()>& path, const QColor& colour);

    std::size_t capacity_;
    std::map<Key, Image> images_;
};

} // namespace norvi::editor
