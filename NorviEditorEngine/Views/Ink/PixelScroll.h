#pragma once
// Kept frames that scroll by whole pixels: the kept pixels move, and only what came into view is painted.
#include <QRect>

#include <vector>

class QImage;

namespace norvi::editor {

// Moves the image's pixels by a scroll of (dx, dy) pixels: what was at (x + dx, y + dy) comes to (x, y).
// Returns the rectangles that came into view, left as they were: the rows first, then the columns.
// Each of |dx| and |dy| is less than the image's width and height.
std::vector<QRect> scrollPixels(QImage& image, int dx, int dy);

} // namespace norvi::editor
