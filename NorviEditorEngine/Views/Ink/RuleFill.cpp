#include "NorviEditorEngine/Views/Ink/RuleFill.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace norvi::editor {

namespace {

// At most three spans a row (two partial columns and the inside): 24 rows stay under the pool's cut.
constexpr double bandRows = 24;

} // namespace

void fillRule(QPainter& painter, const QRectF& rect, const QColor& color) {
    const QTransform& device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m22() <= 0 || rect.height() <= bandRows) {
        painter.fillRect(rect, color);
        return;
    }
    // Bands meet on whole device rows, so each row is covered exactly as by one fill.
    const double scale = device.m22(), offset = device.dy();
    double top = rect.top();
    while (top < rect.bottom()) {
        const double row = std::floor((top * scale + offset) / bandRows) * bandRows + bandRows;
        double next = std::min(rect.bottom(), (row - offset) / scale);
        if (next <= top) next = rect.bottom();
        painter.fillRect(QRectF(rect.left(), top, rect.width(), next - top), color);
        top = next;
    }
}

} // namespace norvi::editor
