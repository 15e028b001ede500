#pragma once
// Fills a thin, tall rectangle (a divider or grid line through the lanes) in bands of a few device
// rows. The raster engine hands any blend of more than about a hundred spans to Qt's GUI thread pool,
// so one translucent line down a 1080-row frame wakes a dozen threads for a few pixels each; bands
// small enough to stay on the painting thread leave the same pixels at a tenth of the cost.
class QColor;
class QPainter;
class QRectF;

namespace norvi::editor {

void fillRule(QPainter& painter, const QRectF& rect, const QColor& color);

} // namespace norvi::editor
