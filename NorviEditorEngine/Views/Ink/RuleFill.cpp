#include "NorviEditorEngine/Views/Ink/RuleFill.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace norvi::editor {

namespace {

// At most three spans a row (two partial columns and the inside): 24 rows stay under the pool's cut.
constexpr double bandRows = 24;

bool isWhole(double value) {
    return std::abs(value - std::round(value)) < 1e-6;
}

// Rows a band of the strip's row holds: the band is drawn down the run again and again, so only its
// rows are copied, and the copies stay in cache.
constexpr int copiedRows = 32;

// The strip's row, `width` pixels at `row`, drawn down `rows` rows at the painter's origin, pixel for
// pixel: an untransformed image blends fastest. The band is kept between calls, so its pixels are
// allocated once, not each paint.
void drawRowDown(QPainter& painter, const QRgb* row, int width, int rows) {
    thread_local QImage band;
    const int height = std::min(rows, copiedRows);
    if (band.width() < width || band.height() < height)
        band = QImage(std::max(band.width(), width), copiedRows, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        std::copy_n(row, width, reinterpret_cast<QRgb*>(band.scanLine(y)));
    for (int y = 0; y < rows; y += copiedRows)
        painter.drawImage(QPointF(0, y), band, QRectF(0, 0, width, std::min(copiedRows, rows - y)));
}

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

void fillRules(QPainter& painter, double top, double bottom, const std::vector<Rule>& rules) {
    if (rules.empty() || !(bottom > top)) return;
    const QTransform device = painter.deviceTransform();
    const double rowTop = top * device.m22() + device.dy(), rowBottom = bottom * device.m22() + device.dy();
    double left = rules.front().x, right = left;
    for (const Rule& rule : rules) {
        left = std::min(left, rule.x);
        right = std::max(right, rule.x + rule.width);
    }
    const double pixelLeft = std::floor(left * device.m11() + device.dx() - 1);
    const double pixels = std::ceil(right * device.m11() + device.dx() + 1) - pixelLeft;
    // Only where every row of the run is whole and the run is at most a large screen's pixels, and where
    // the pixels between rules, left transparent in the strip, leave the target as it is.
    const double area = pixels * (rowBottom - rowTop);
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0 || !isWhole(rowTop) ||
        !isWhole(rowBottom) || area > double(1 << 23) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        for (const Rule& rule : rules)
            fillRule(painter, QRectF(rule.x, top, rule.width, bottom - top), rule.color);
        return;
    }
    QImage strip(int(pixels), 1, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
        QPainter row(&strip);
        row.setRenderHints(painter.renderHints());
        row.setTransform(QTransform(device.m11(), 0, 0, 1, device.dx() - pixelLeft, 0));
        for (const Rule& rule : rules)
            row.fillRect(QRectF(rule.x, 0, rule.width, 1), rule.color);
    }
    // Every row of the run is the same: only the clipped part of it is copied and drawn.
    QRect run(int(pixelLeft), int(std::round(rowTop)), strip.width(),
              int(std::round(rowBottom) - std::round(rowTop)));
    if (painter.hasClipping()) run &= device.mapRect(painter.clipBoundingRect()).toAlignedRect();
    if (run.isEmpty()) return;
    const QTransform place = QTransform::fromTranslate(run.left(), run.top());
    painter.save();
    painter.setWorldTransform(place * device.inverted() * painter.worldTransform());
    drawRowDown(painter, reinterpret_cast<const QRgb*>(strip.constBits()) + (run.left() - int(pixelLeft)),
                run.width(), run.height());
    painter.restore();
}

} // namespace norvi::editor
