#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalContext.h"

#include "KadroShared/Core/Utils/ParallelFor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformWaveRaster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

namespace norvi::editor {

namespace {

// The fewest pixels a band of rows painted apart holds.
constexpr std::int64_t minBandPixels = 16384;

QColor unpremultiplied(const ShaderFloat4& c) {
    if (c.w <= 0) return QColor(0, 0, 0, 0);
    return QColor::fromRgbF(std::clamp(c.x / c.w, 0.0f, 1.0f), std::clamp(c.y / c.w, 0.0f, 1.0f),
                            std::clamp(c.z / c.w, 0.0f, 1.0f), std::clamp(c.w, 0.0f, 1.0f));
}

// An opaque card whose top and bottom lie on whole pixels covers, between its rounded corners, every
// pixel of its rows: where the image's columns it meets all lie there (a strip that scrolled in), the
// pixels are those of its colour, filled without tracing its outline. False when that is not so.
bool fillCardWithoutCorners(QImage& band, const QTransform& device, const WaveformCardInstance& card,
                            const QColor& colour) {
    if (colour.alpha() != 255) return false;
    const QRectF r = device.mapRect(
        QRectF(card.originPoints.x, card.originPoints.y, card.sizePoints.x, card.sizePoints.y));
    const double radius = card.cornerRadius * device.m11();
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() ||
        r.top() != std::round(r.top()) || r.bottom() != std::round(r.bottom()))
        return false;
    const int left = std::max(0, int(std::floor(r.left()))),
              right = std::min(band.width(), int(std::ceil(r.right())));
    if (left >= right || left < r.left() + radius || right > r.right() - radius) return false;
    const int top = std::max(0, int(r.top())), bottom = std::min(band.height(), int(r.bottom()));
    const QRgb pixel = qPremultiply(colour.rgba());
    for (int y = top; y < bottom; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(band.scanLine(y)) + left, right - left, pixel);
    return true;
}

// The cards' pixels on the rows [from, to) of `target`, through an image of those rows alone: the
// painter moves up by whole pixels, so each row gets what a paint of the whole image gives it.
void paintCardRows(QImage& target, const WaveformFrameUniforms& frame,
                   const std::vector<WaveformCardInstance>& cards, int from, int to) {
    if (cards.empty() || target.isNull() || from >= to) return;
    const double ratio = target.devicePixelRatio();
    const QRectF rows(0, from / ratio, target.width() / ratio, (to - from) / ratio);
    QImage band(target.bits() + std::ptrdiff_t(from) * target.bytesPerLine(), target.width(), to - from,
                target.bytesPerLine(), target.format());
    band.setDevicePixelRatio(ratio);
    QPainter painter(&band);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
    painter.translate(0, -rows.top());
    // A painter on an image with a pixel ratio already scales by it.
    const double scale = frame.contentsScale / ratio;
    painter.scale(scale, scale);
    painter.translate(-frame.contentOffsetPoints.x, -frame.contentOffsetPoints.y);
    const double top = rows.top() / scale + frame.contentOffsetPoints.y,
                 bottom = rows.bottom() / scale + frame.contentOffsetPoints.y;
    const double left = frame.contentOffsetPoints.x, right = left + rows.width() / scale;
    for (const auto& card : cards) {
        // Cards wholly beside the rows leave them as they are.
        if (card.originPoints.y > bottom + 1 || card.originPoints.y + card.sizePoints.y < top - 1) continue;
        if (card.originPoints.x > right + 1 || card.originPoints.x + card.sizePoints.x < left - 1) continue;
        const QColor colour = unpremultiplied(card.fillColor);
        if (fillCardWithoutCorners(band, painter.deviceTransform(), card, colour)) continue;
        painter.setBrush(colour);
        painter.drawRoundedRect(
            QRectF(card.originPoints.x, card.originPoints.y, card.sizePoints.x, card.sizePoints.y),
            card.cornerRadius, card.cornerRadius);
    }
}

} // namespace

WaveformMetalContext* WaveformMetalContext::shared() {
    static WaveformMetalContext context;
    return &context;
}

void WaveformMetalContext::paintCards(QImage& target, const WaveformFrameUniforms& frame,
                                      const std::vector<WaveformCardInstance>& cards) const {
    paintCardRows(target, frame, cards, 0, target.height());
}

void WaveformMetalContext::paintWave(QImage& target, const WaveformFrameUniforms& frame,
                                     const WaveformWaveInstance& w, const WaveformColumn* columns) const {
    paintWaves(target, frame, {{&w, columns}});
}

void WaveformMetalContext::paintWaves(QImage& target, const WaveformFrameUniforms& frame,
                                      const std::vector<WaveSource>& waves) const {
    if (waves.empty()) return;
    paintBands(target, frame, nullptr, waves);
}

void WaveformMetalContext::paintFrame(QImage& target, const WaveformFrameUniforms& frame,
                                      const std::vector<WaveformCardInstance>& cards,
                                      const std::vector<WaveSource>& waves) const {
    paintBands(target, frame, &cards, waves);
}

// With `cards`, each band is cleared and gets the cards before the waves.
void WaveformMetalContext::paintBands(QImage& target, const WaveformFrameUniforms& frame,
                                      const std::vector<WaveformCardInstance>* cards,
                                      const std::vector<WaveSource>& waves) const {
    if (target.isNull()) return;
    const auto pool = kadro::WorkerPool::shared();
    // A small target (a strip that scrolled in) is painted on this thread in one band: waking helpers
    // costs more than its pixels.
    const std::int64_t area = std::int64_t(target.width()) * target.height();
    const std::size_t helpers = area < minBandPixels * 4 ? 0 : kadro::WorkerPool::cores() - 1;
    // The rasters' column arrays are kept from frame to frame: a frame lays out its waves without
    // allocating.
    thread_local std::vector<WaveformWaveRaster> kept;
    if (kept.size() < waves.size()) kept.resize(waves.size());
    const auto rasters = std::span(kept).first(waves.size());
    kadro::parallelFor(pool, helpers, waves.size(), [&](std::size_t i) {
        rasters[i].layOut(target.size(), frame, *waves[i].wave, waves[i].columns);
    });
    // Each band of rows gets every wave in order, so overlapping waves composite as painted one by one.
    auto* bits = target.bits();
    const auto stride = std::ptrdiff_t(target.bytesPerLine());
    const int bands = int(std::clamp<std::int64_t>(
        area / minBandPixels, 1, std::min<std::int64_t>(target.height(), std::int64_t(helpers + 1) * 4)));
    const int bandRows = (target.height() + bands - 1) / bands;
    kadro::parallelFor(pool, helpers, std::size_t(bands), [&](std::size_t band) {
        const int from = int(band) * bandRows, to = std::min(target.height(), from + bandRows);
        if (from >= to) return;
        if (cards) {
            for (int y = from; y < to; ++y)
                std::memset(bits + y * stride, 0, std::size_t(target.width()) * 4);
            paintCardRows(target, frame, *cards, from, to);
        }
        for (const auto& raster : rasters)
            if (raster.rowBegin() < to && from < raster.rowEnd()) raster.paintRows(bits, stride, from, to);
    });
}

} // namespace norvi::editor
