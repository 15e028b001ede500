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

// Rows a band of the strip's row holds at least: the band is drawn down the run again and again, so
// only its rows are copied, and the copies stay in cache. A narrow band holds more rows, up to
// `bandBytes`, so that a thin rule is drawn in one go.
constexpr int copiedRows = 32;
constexpr int bandBytes = 64 * 1024;

// Transparent columns narrower than this between painted ones are drawn with them: the blend passes
// clear pixels eight at a time, while each further run costs every row a draw with partial writes at
// both ends, so lines a few tens of pixels apart blend fastest as one run.
constexpr int mergedGap = 128;

// `width` pixels of the strip's row at `row`, drawn down `rows` rows at (`x`, 0) of the painter, pixel
// for pixel: an untransformed image blends fastest. The band's pixels are kept between calls, so they
// are allocated once, not each paint.
void drawRowDown(QPainter& painter, const QRgb* row, int x, int width, int rows) {
    thread_local std::vector<QRgb> pixels;
    const int height = std::min(rows, std::max(copiedRows, bandBytes / int(sizeof(QRgb)) / width));
    const std::size_t total = std::size_t(width) * std::size_t(height);
    if (pixels.size() < total) pixels.resize(total);
    // The row, then the rows copied so far, doubling: a few long copies rather than one a row.
    QRgb* const band = pixels.data();
    std::copy_n(row, width, band);
    for (std::size_t done = std::size_t(width); done < total; done *= 2)
        std::copy_n(band, std::min(done, total - done), band + done);
    const QImage image(reinterpret_cast<const uchar*>(band), width, height, width * int(sizeof(QRgb)),
                       QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < rows; y += height)
        painter.drawImage(QPointF(x, y), image, QRectF(0, 0, width, std::min(height, rows - y)));
}

// The strip's row drawn down `rows` rows, only where it has paint: a clear pixel over the target
// leaves it as it is, so the columns between rules need no blending.
void drawPaintedDown(QPainter& painter, const QRgb* row, int width, int rows) {
    int x = 0;
    while (x < width) {
        while (x < width && row[x] == 0) ++x;
        if (x == width) return;
        int end = x + 1, gap = 0;
        for (int next = end; next < width && gap < mergedGap; ++next) {
            if (row[next] == 0) {
                ++gap;
                continue;
            }
            end = next + 1;
            gap = 0;
        }
        drawRowDown(painter, row + x, x, end - x, rows);
        x = end;
    }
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
    drawPaintedDown(painter, reinterpret_cast<const QRgb*>(strip.constBits()) + (run.left() - int(pixelLeft)),
                    run.width(), run.height());
    painter.restore();
}

} // namespace norvi::editor
