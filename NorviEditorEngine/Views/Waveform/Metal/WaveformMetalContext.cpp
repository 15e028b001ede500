#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalContext.h"

#include "KadroShared/Core/Async/ParallelFor.h"
#include "KadroShared/Core/Async/WorkerPool.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformWaveRaster.h"

#include <QPainter>

#include <algorithm>
#include <thread>

namespace norvi::editor {

namespace {

QColor unpremultiplied(const ShaderFloat4& c) {
    if (c.w <= 0) return QColor(0, 0, 0, 0);
    return QColor::fromRgbF(std::clamp(c.x / c.w, 0.0f, 1.0f), std::clamp(c.y / c.w, 0.0f, 1.0f),
                            std::clamp(c.z / c.w, 0.0f, 1.0f), std::clamp(c.w, 0.0f, 1.0f));
}

} // namespace

WaveformMetalContext* WaveformMetalContext::shared() {
    static WaveformMetalContext context;
    return &context;
}

void WaveformMetalContext::paintCards(QImage& target, const WaveformFrameUniforms& frame,
                                      const std::vector<WaveformCardInstance>& cards) const {
    if (cards.empty()) return;
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
    // A painter on an image with a pixel ratio already scales by it.
    const double scale = frame.contentsScale / target.devicePixelRatio();
    painter.scale(scale, scale);
    painter.translate(-frame.contentOffsetPoints.x, -frame.contentOffsetPoints.y);
    for (const auto& card : cards) {
        painter.setBrush(unpremultiplied(card.fillColor));
        painter.drawRoundedRect(
            QRectF(card.originPoints.x, card.originPoints.y, card.sizePoints.x, card.sizePoints.y),
            card.cornerRadius, card.cornerRadius);
    }
}

void WaveformMetalContext::paintWave(QImage& target, const WaveformFrameUniforms& frame,
                                     const WaveformWaveInstance& w, const WaveformColumn* columns) const {
    paintWaves(target, frame, {{&w, columns}});
}

void WaveformMetalContext::paintWaves(QImage& target, const WaveformFrameUniforms& frame,
                                      const std::vector<WaveSource>& waves) const {
    if (target.isNull() || waves.empty()) return;
    const auto pool = kadro::WorkerPool::shared();
    const std::size_t helpers = std::max(1u, std::thread::hardware_concurrency()) - 1;
    std::vector<WaveformWaveRaster> rasters(waves.size());
    kadro::parallelFor(pool, helpers, waves.size(), [&](std::size_t i) {
        rasters[i] = WaveformWaveRaster(target.size(), frame, *waves[i].wave, waves[i].columns);
    });
    // Each band of rows gets every wave in order, so overlapping waves composite as painted one by one.
    auto* bits = target.bits();
    const auto stride = std::ptrdiff_t(target.bytesPerLine());
    const int bands = std::min(target.height(), int(helpers + 1) * 4);
    const int bandRows = (target.height() + bands - 1) / bands;
    kadro::parallelFor(pool, helpers, std::size_t(bands), [&](std::size_t band) {
        const int from = int(band) * bandRows, to = std::min(target.height(), from + bandRows);
        for (const auto& raster : rasters)
            if (raster.rowBegin() < to && from < raster.rowEnd()) raster.paintRows(bits, stride, from, to);
    });
}

} // namespace norvi::editor
