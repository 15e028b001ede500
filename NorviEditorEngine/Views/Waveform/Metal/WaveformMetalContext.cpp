#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalContext.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace norvi::editor {

namespace {

float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
    Rgba scaled(float k) const { return {r * k, g * k, b * k, a * k}; }
    Rgba over(const Rgba& below) const {
        const float k = 1 - a;
        return {r + below.r * k, g + below.g * k, b + below.b * k, a + below.a * k};
    }
};

Rgba rgba(const ShaderFloat4& c) {
    return {c.x, c.y, c.z, c.w};
}

// Signed distance to a rounded rectangle; negative inside.
float roundedDistance(float px, float py, float halfW, float halfH, float radius) {
    const float qx = std::fabs(px - halfW) - halfW + radius;
    const float qy = std::fabs(py - halfH) - halfH + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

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
    painter.scale(frame.contentsScale, frame.contentsScale);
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
    if (!columns || w.columnCount == 0 || w.laneSizePoints.x <= 0 || w.laneSizePoints.y <= 0) return;
    const float scale = frame.contentsScale > 0 ? frame.contentsScale : 1;
    const float ox = frame.contentOffsetPoints.x, oy = frame.contentOffsetPoints.y;
    // The lane quad in pixels, limited to the image.
    const int x0 = std::max(0, int(std::floor((w.laneOriginPoints.x - ox) * scale)));
    const int x1 =
        std::min(target.width(), int(std::ceil((w.laneOriginPoints.x + w.laneSizePoints.x - ox) * scale)));
    const int y0 = std::max(0, int(std::floor((w.laneOriginPoints.y - oy) * scale)));
    const int y1 =
        std::min(target.height(), int(std::ceil((w.laneOriginPoints.y + w.laneSizePoints.y - oy) * scale)));
    const float ampPerPixel = std::max(2.0f / (w.laneSizePoints.y * scale), 0.000001f);
    const float halfAA = ampPerPixel / 2;
    const bool core = (w.flags & 3u) == 3u;
    const float columnsPerPixel = w.tileColumnsPerPoint / scale;
    const float halfWidth = 0.5f * w.edgeWidthPoints * scale;
    const float halfCardW = w.cardSizePoints.x / 2, halfCardH = w.cardSizePoints.y / 2;
    const bool clipToCard = halfCardW > 0 && halfCardH > 0;
    const float cardAA = std::max(1.0f / scale, 0.000001f);
    const Rgba body = rgba(w.bodyColor), coreColor = rgba(w.coreColor), edge = rgba(w.edgeColor);
    const int last = int(w.columnCount) - 1;
    for (int px = x0; px < x1; ++px) {
        const float docX = (float(px) + 0.5f) / scale + ox;
        const float colF = (docX - w.laneOriginPoints.x) * w.tileColumnsPerPoint;
        WaveformColumn c0 = columns[0], c1 = columns[0];
        float t = 0;
        if (last >= 1) {
            const int i = std::clamp(int(std::floor(colF)), 0, last - 1);
            t = std::clamp(colF - float(i), 0.0f, 1.0f);
            c0 = columns[i];
            c1 = columns[i + 1];
        }
        const float minAmp = std::clamp(mix(c0.min, c1.min, t) * w.gain, -1.0f, 1.0f);
        const float maxAmp = std::clamp(mix(c0.max, c1.max, t) * w.gain, -1.0f, 1.0f);
        const float rmsAmp = std::clamp(mix(c0.rms, c1.rms, t) * w.gain, 0.0f, 1.0f);
        const float mTop = (c1.max - c0.max) * w.gain * columnsPerPixel / ampPerPixel;
        const float mBottom = (c1.min - c0.min) * w.gain * columnsPerPixel / ampPerPixel;
        const float slantTop = std::sqrt(1 + mTop * mTop), slantBottom = std::sqrt(1 + mBottom * mBottom);
        const float presence = mix(0.22f, 1.0f, smoothstep(0.75f, 3.0f, (maxAmp - minAmp) / ampPerPixel));
        // Rows outside the envelope, its edge stroke and the core get no paint: skip them.
        const float reach = (halfWidth + 0.5f) * ampPerPixel;
        const float aTop = std::max(maxAmp + reach * slantTop, rmsAmp) + halfAA;
        const float aBottom = std::min(minAmp - reach * slantBottom, -rmsAmp) - halfAA;
        auto rowOf = [&](float a) {
            return (w.laneOriginPoints.y + (1 - a) * w.laneSizePoints.y / 2 - oy) * scale;
        };
        const int yFrom = std::max(y0, int(std::floor(rowOf(aTop))) - 1);
        const int yTo = std::min(y1, int(std::ceil(rowOf(aBottom))) + 1);
        auto* row0 = target.bits();
        for (int py = yFrom; py < yTo; ++py) {
            const float docY = (float(py) + 0.5f) / scale + oy;
            const float a = 1 - 2 * (docY - w.laneOriginPoints.y) / w.laneSizePoints.y;
            const float bodyCov =
                smoothstep(-halfAA, halfAA, maxAmp - a) * smoothstep(-halfAA, halfAA, a - minAmp);
            const float coreCov =
                core ? smoothstep(-halfAA, halfAA, rmsAmp - a) * smoothstep(-halfAA, halfAA, a + rmsAmp) : 0;
            const float distTop = (std::fabs(a - maxAmp) / ampPerPixel) / slantTop;
            const float distBottom = (std::fabs(a - minAmp) / ampPerPixel) / slantBottom;
            const float edgeCov =
                1 - smoothstep(halfWidth - 0.5f, halfWidth + 0.5f, std::min(distTop, distBottom));
            Rgba result = body.scaled(bodyCov);
            result = coreColor.scaled(coreCov).over(result);
            result = edge.scaled(edgeCov * presence).over(result);
            if (clipToCard) {
                const float d = roundedDistance(docX - w.cardOriginPoints.x, docY - w.cardOriginPoints.y,
                                                halfCardW, halfCardH, w.cardCornerRadius);
                result = result.scaled(std::clamp(0.5f - d / cardAA, 0.0f, 1.0f));
            }
            if (result.a <= 0) continue;
            auto* pixel = reinterpret_cast<QRgb*>(row0 + std::ptrdiff_t(py) * target.bytesPerLine()) + px;
            const QRgb d = *pixel;
            const float k = 1 - result.a;
            auto channel = [&](float src, int dst) {
                return std::clamp(int(std::lround(src * 255 + float(dst) * k)), 0, 255);
            };
            *pixel = qRgba(channel(result.r, qRed(d)), channel(result.g, qGreen(d)),
                           channel(result.b, qBlue(d)), channel(result.a, qAlpha(d)));
        }
    }
}

} // namespace norvi::editor
