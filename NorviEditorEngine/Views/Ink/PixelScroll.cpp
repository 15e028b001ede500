/*
 * Shifts the kept rows in place with one move per row, then reports the uncovered strips for the
 * caller to paint.
 */
#include "NorviEditorEngine/Views/Ink/PixelScroll.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace norvi::editor {

std::vector<QRect> scrollPixels(QImage& image, int dx, int dy) {
    const int w = image.width(), h = image.height();
    const auto stride = std::ptrdiff_t(image.bytesPerLine());
    const int depth = image.depth() / 8;
    uchar* bits = image.bits();
    const auto keptBytes = std::size_t(w - std::abs(dx)) * std::size_t(depth);
    const auto moveRow = [&](int y) {
        std::memmove(bits + y * stride + std::max(0, -dx) * depth,
                     bits + (y + dy) * stride + std::max(0, dx) * depth, keptBytes);
    };
    // The walk starts at the edge the content moves toward, so a row is read before it is
    // overwritten.
    if (dy >= 0)
        for (int y = 0; y < h - dy; ++y)
            moveRow(y);
    else
        for (int y = h - 1; y >= -dy; --y)
            moveRow(y);
    std::vector<QRect> exposed;
    // The column strip spans only kept rows, so the rectangles don't overlap; a dy of 0 takes the
    // second form, the full image.
    const QRect kept = dy > 0 ? QRect(0, 0, w, h - dy) : QRect(0, -dy, w, h + dy);
    if (dy != 0) exposed.push_back(dy > 0 ? QRect(0, h - dy, w, dy) : QRect(0, 0, w, -dy));
    if (dx != 0)
        exposed.push_back(dx > 0 ? QRect(w - dx, kept.y(), dx, kept.height())
                                 : QRect(0, kept.y(), -dx, kept.height()));
    return exposed;
}

} // namespace norvi::editor
