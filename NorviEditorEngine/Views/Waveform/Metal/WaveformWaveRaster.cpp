#include "NorviEditorEngine/Views/Waveform/Metal/WaveformWaveRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace norvi::editor {

namespace waveraster {

// Four pixels at once through the compiler's vector types: the same IEEE arithmetic as one at a time,
// so the picture does not depend on how it was cut up.
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
using Words = std::uint32_t __attribute__((vector_size(16)));

inline Floats splat(float v) {
    return Floats{v, v, v, v};
}
inline Ints splat(std::int32_t v) {
    return Ints{v, v, v, v};
}

// std::min, std::max and std::clamp by value, for scalars and vectors alike.
template <class T> inline T lesser(T a, T b) {
    return b < a ? b : a;
}
template <class T> inline T greater(T a, T b) {
    return a < b ? b : a;
}
template <class T> inline T clamped(T v, T lo, T hi) {
    return v < lo ? lo : hi < v ? hi : v;
}

inline bool any(Ints mask) {
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
}

inline bool all(Ints mask) {
    return (mask[0] & mask[1] & mask[2] & mask[3]) != 0;
}

inline Floats absolute(Floats v) {
    return Floats(Ints(v) & splat(0x7fffffff));
}

inline Floats load(const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline Ints load(const int* p) {
    Ints v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline float smoothstep(float e0, float e1, float x) {
    const float t = clamped((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
[[gnu::always_inline]] inline Floats smoothstep(Floats e0, Floats e1, Floats x) {
    const Floats t = clamped((x - e0) / (e1 - e0), splat(0.0f), splat(1.0f));
    return t * t * (splat(3.0f) - splat(2.0f) * t);
}

inline float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// Signed distance to a rounded rectangle; negative inside.
inline float roundedDistance(float px, float py, float halfW, float halfH, float radius) {
    const float qx = std::fabs(px - halfW) - halfW + radius;
    const float qy = std::fabs(py - halfH) - halfH + radius;
    const float ox = greater(qx, 0.0f), oy = greater(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + lesser(greater(qx, qy), 0.0f) - radius;
}

// Channel values rounded half away from zero and limited to 0 ... 255.
[[gnu::always_inline]] inline Words channelBytes(Floats v) {
    v = v >= splat(-1.0f) ? (v <= splat(256.0f) ? v : splat(256.0f)) : splat(-1.0f); // NaN goes to -1, hence 0
    const Ints whole = __builtin_convertvector(v, Ints);
    const Ints up = v - __builtin_convertvector(whole, Floats) >= splat(0.5f); // -1 where true
    return Words(clamped(whole - up, splat(0), splat(255)));
}

// Premultiplied colours of four pixels.
struct Shade {
    Floats r, g, b, a;

    [[gnu::always_inline]] static Shade of(const ShaderFloat4& c, Floats k) {
        return {splat(c.x) * k, splat(c.y) * k, splat(c.z) * k, splat(c.w) * k};
    }
    [[gnu::always_inline]] Shade scaled(Floats k) const { return {r * k, g * k, b * k, a * k}; }
    [[gnu::always_inline]] Shade over(const Shade& below) const {
        const Floats k = splat(1.0f) - a;
        return {r + below.r * k, g + below.g * k, b + below.b * k, a + below.a * k};
    }
    // Over the pixels `dst`.
    [[gnu::always_inline]] Words over(Words dst) const {
        const Floats k = splat(1.0f) - a;
        const auto channel = [&](Floats src, int shift) {
            const Floats below = __builtin_convertvector(Ints((dst >> shift) & 0xffu), Floats);
            return channelBytes(src * splat(255.0f) + below * k) << shift;
        };
        return channel(a, 24) | channel(r, 16) | channel(g, 8) | channel(b, 0);
    }
};

} // namespace waveraster

using waveraster::Floats;
using waveraster::Ints;
using waveraster::Words;
using waveraster::splat;

// What shading a pixel reads, copied out for one pass over a row: the wave's constants and its
// column arrays (plain CPU code, no GPU shader).
struct WaveformWaveRaster::Shader {
    const float* maxAmp;
    const float* minAmp;
    const float* rmsAmp;
    const float* slantTop;
    const float* slantBottom;
    const float* presence;
    float halfAA, ampPerPixel, halfWidth;
    bool core;
    ShaderFloat4 body, coreColor, edge;

    // The colour the body and core give four pixels of columns `i`... at amplitude `a`; with `solid`,
    // pixels whose body coverage is 1 and edge coverage 0, whose colour that is alone.
    template <bool solid> [[gnu::always_inline]] waveraster::Shade at(int i, Floats a) const {
        using namespace waveraster;
        const Floats top = load(maxAmp + i), bottom = load(minAmp + i), rms = load(rmsAmp + i);
        const Floats aa = splat(halfAA), step = splat(ampPerPixel);
        const Floats coreCov = core ? smoothstep(-aa, aa, rms - a) * smoothstep(-aa, aa, a + rms) : splat(0.0f);
        if constexpr (solid) return Shade::of(coreColor, coreCov).over(Shade::of(body, splat(1.0f)));
        const Floats bodyCov = smoothstep(-aa, aa, top - a) * smoothstep(-aa, aa, a - bottom);
        const Floats distTop = (absolute(a - top) / step) / load(slantTop + i);
        const Floats distBottom = (absolute(a - bottom) / step) / load(slantBottom + i);
        const Floats edgeCov = splat(1.0f) - smoothstep(splat(halfWidth - 0.5f), splat(halfWidth + 0.5f),
                                                         lesser(distTop, distBottom));
        const Shade under = Shade::of(coreColor, coreCov).over(Shade::of(body, bodyCov));
        return Shade::of(edge, edgeCov * load(presence + i)).over(under);
    }
};

struct WaveformWaveRaster::Row {
    int py = 0;
    float docY = 0;
    float a = 0;
    float cardQy = 0; // the card's vertical distance term
};

WaveformWaveRaster::WaveformWaveRaster(QSize size, const WaveformFrameUniforms& frame,
                                       const WaveformWaveInstance& w, const WaveformColumn* columns) {
    if (!columns || w.columnCount == 0 || w.laneSizePoints.x <= 0 || w.laneSizePoints.y <= 0) return;
    scale_ = frame.contentsScale > 0 ? frame.contentsScale : 1;
    ox_ = frame.contentOffsetPoints.x;
    oy_ = frame.contentOffsetPoints.y;
    laneY_ = w.laneOriginPoints.y;
    laneHeight_ = w.laneSizePoints.y;
    // The lane quad in pixels, limited to the image.
    x0_ = std::max(0, int(std::floor((w.laneOriginPoints.x - ox_) * scale_)));
    const int x1 = std::min(size.width(), int(std::ceil((w.laneOriginPoints.x + w.laneSizePoints.x - ox_) * scale_)));
    const int y0 = std::max(0, int(std::floor((w.laneOriginPoints.y - oy_) * scale_)));
    const int y1 = std::min(size.height(), int(std::ceil((w.laneOriginPoints.y + w.laneSizePoints.y - oy_) * scale_)));
    if (x1 <= x0_ || y1 <= y0) return;
    ampPerPixel_ = std::max(2.0f / (w.laneSizePoints.y * scale_), 0.000001f);
    halfAA_ = ampPerPixel_ / 2;
    core_ = (w.flags & 3u) == 3u;
    halfWidth_ = 0.5f * w.edgeWidthPoints * scale_;
    halfCardW_ = w.cardSizePoints.x / 2;
    halfCardH_ = w.cardSizePoints.y / 2;
    clipToCard_ = halfCardW_ > 0 && halfCardH_ > 0;
    cardX_ = w.cardOriginPoints.x;
    cardY_ = w.cardOriginPoints.y;
    cardRadius_ = w.cardCornerRadius;
    cardAA_ = std::max(1.0f / scale_, 0.000001f);
    body_ = w.bodyColor;
    coreColor_ = w.coreColor;
    edge_ = w.edgeColor;

    // Padded to whole vectors; the padding paints nothing.
    width_ = x1 - x0_;
    const auto n = std::size_t(width_), padded = (n + lanes - 1) / lanes * lanes;
    for (auto* v : {&docX_, &minAmp_, &maxAmp_, &rmsAmp_, &presence_, &cardQx_, &cardRoundX_})
        v->assign(padded, 0.0f);
    slantTop_.assign(padded, 1.0f);
    slantBottom_.assign(padded, 1.0f);
    for (auto* v : {&yFrom_, &solidFrom_})
        v->assign(padded, std::numeric_limits<int>::max());
    for (auto* v : {&yTo_, &solidTo_})
        v->assign(padded, std::numeric_limits<int>::min());
    const float columnsPerPixel = w.tileColumnsPerPoint / scale_;
    const float reach = (halfWidth_ + 0.5f) * ampPerPixel_;
    const int last = int(w.columnCount) - 1;
    const auto rowOf = [&](float a) { return (w.laneOriginPoints.y + (1 - a) * w.laneSizePoints.y / 2 - oy_) * scale_; };
    rowBegin_ = y1;
    rowEnd_ = y0;
    // A quarter pixel, and several times what rounding may move a row's amplitude far down a document.
    const float farthest = std::fabs(oy_) + std::fabs(w.laneOriginPoints.y) + w.laneSizePoints.y + float(size.height()) / scale_;
    const float solidMargin = ampPerPixel_ / 4 + 8 * ((std::nextafter(farthest, INFINITY) - farthest) * 2 / laneHeight_ + 2.4e-7f);
    for (std::size_t i = 0; i < n; ++i) {
        const float docX = (float(x0_ + int(i)) + 0.5f) / scale_ + ox_;
        const float colF = (docX - w.laneOriginPoints.x) * w.tileColumnsPerPoint;
        WaveformColumn c0 = columns[0], c1 = columns[0];
        float t = 0;
        if (last >= 1) {
            const int k = std::clamp(int(std::floor(colF)), 0, last - 1);
            t = std::clamp(colF - float(k), 0.0f, 1.0f);
            c0 = columns[k];
            c1 = columns[k + 1];
        }
        const float minAmp = std::clamp(waveraster::mix(c0.min, c1.min, t) * w.gain, -1.0f, 1.0f);
        const float maxAmp = std::clamp(waveraster::mix(c0.max, c1.max, t) * w.gain, -1.0f, 1.0f);
        const float rmsAmp = std::clamp(waveraster::mix(c0.rms, c1.rms, t) * w.gain, 0.0f, 1.0f);
        const float mTop = (c1.max - c0.max) * w.gain * columnsPerPixel / ampPerPixel_;
        const float mBottom = (c1.min - c0.min) * w.gain * columnsPerPixel / ampPerPixel_;
        const float slantTop = std::sqrt(1 + mTop * mTop), slantBottom = std::sqrt(1 + mBottom * mBottom);
        // Rows outside the envelope, its edge stroke and the core get no paint.
        const float aTop = std::max(maxAmp + reach * slantTop, rmsAmp) + halfAA_;
        const float aBottom = std::min(minAmp - reach * slantBottom, -rmsAmp) - halfAA_;
        yFrom_[i] = std::max(y0, int(std::floor(rowOf(aTop))) - 1);
        yTo_[i] = std::min(y1, int(std::ceil(rowOf(aBottom))) + 1);
        if (yFrom_[i] < yTo_[i]) {
            rowBegin_ = std::min(rowBegin_, yFrom_[i]);
            rowEnd_ = std::max(rowEnd_, yTo_[i]);
        }
        // Rows past the edge stroke inside the envelope by more than the rounding of a row's amplitude:
        // both body coverages and the edge's are saturated there.
        const float insideTop = std::max((halfWidth_ + 0.5f) * ampPerPixel_ * slantTop, halfAA_) + solidMargin;
        const float insideBottom = std::max((halfWidth_ + 0.5f) * ampPerPixel_ * slantBottom, halfAA_) + solidMargin;
        const int solidFrom = std::max(yFrom_[i], int(std::ceil(rowOf(maxAmp - insideTop) - 0.5f)));
        const int solidTo = std::min(yTo_[i], int(std::floor(rowOf(minAmp + insideBottom) - 0.5f)) + 1);
        if (solidFrom < solidTo) {
            solidFrom_[i] = solidFrom;
            solidTo_[i] = solidTo;
        }
        docX_[i] = docX;
        minAmp_[i] = minAmp;
        maxAmp_[i] = maxAmp;
        rmsAmp_[i] = rmsAmp;
        slantTop_[i] = slantTop;
        slantBottom_[i] = slantBottom;
        presence_[i] = waveraster::mix(0.22f, 1.0f, waveraster::smoothstep(0.75f, 3.0f, (maxAmp - minAmp) / ampPerPixel_));
        // The horizontal terms of the card's rounded distance; the root is the distance on rows where
        // the vertical term is zero.
        const float qx = std::fabs(docX - cardX_ - halfCardW_) - halfCardW_ + cardRadius_;
        const float ox = std::max(qx, 0.0f);
        const float noRise = 0.0f;
        cardQx_[i] = qx;
        cardRoundX_[i] = std::sqrt(ox * ox + noRise * noRise);
    }
}

WaveformWaveRaster::Row WaveformWaveRaster::rowAt(int py) const {
    Row row;
    row.py = py;
    row.docY = (float(py) + 0.5f) / scale_ + oy_;
    row.a = 1 - 2 * (row.docY - laneY_) / laneHeight_;
    row.cardQy = std::fabs(row.docY - cardY_ - halfCardH_) - halfCardH_ + cardRadius_;
    return row;
}

WaveformWaveRaster::Shader WaveformWaveRaster::shader() const {
    return {maxAmp_.data(), minAmp_.data(), rmsAmp_.data(), slantTop_.data(), slantBottom_.data(), presence_.data(),
            halfAA_,        ampPerPixel_,   halfWidth_,     core_,           body_,              coreColor_,
            edge_};
}

void WaveformWaveRaster::paintRows(uchar* bits, std::ptrdiff_t stride, int from, int to) const {
    from = std::max(from, rowBegin_);
    to = std::min(to, rowEnd_);
    for (int py = from; py < to; ++py) {
        auto* pixels = reinterpret_cast<QRgb*>(bits + py * stride) + x0_;
        const Row row = rowAt(py);
        if (!clipToCard_)
            paintRow<CardClip::none>(pixels, row);
        else if (waveraster::greater(row.cardQy, 0.0f) == 0)
            paintRow<CardClip::sides>(pixels, row);
        else
            paintRow<CardClip::corners>(pixels, row);
    }
}

// How much of four pixels the card keeps.
template <WaveformWaveRaster::CardClip clip> auto WaveformWaveRaster::cardCoverage(int i, const Row& row) const {
    using namespace waveraster;
    if constexpr (clip == CardClip::sides) {
        // Off the corner rows the root is the horizontal distance, worked out per column.
        const Floats d = load(cardRoundX_.data() + i) + lesser(greater(load(cardQx_.data() + i), splat(row.cardQy)), splat(0.0f)) -
                         splat(cardRadius_);
        return clamped(splat(0.5f) - d / splat(cardAA_), splat(0.0f), splat(1.0f));
    } else {
        // Through the card's top or bottom corners: the distance needs its root per pixel.
        float d[lanes];
        for (int l = 0; l < lanes; ++l)
            d[l] = roundedDistance(docX_[std::size_t(i + l)] - cardX_, row.docY - cardY_, halfCardW_, halfCardH_, cardRadius_);
        return clamped(splat(0.5f) - load(d) / splat(cardAA_), splat(0.0f), splat(1.0f));
    }
}

template <WaveformWaveRaster::CardClip clip> void WaveformWaveRaster::paintRow(QRgb* pixels, const Row& row) const {
    const Shader shader = this->shader();
    const Floats a = splat(row.a);
    const Ints py = splat(row.py);
    for (int i = 0; i < width_; i += lanes) {
        const Ints reached = (py >= waveraster::load(yFrom_.data() + i)) & (py < waveraster::load(yTo_.data() + i));
        if (!waveraster::any(reached)) continue;
        const Ints solid = (py >= waveraster::load(solidFrom_.data() + i)) & (py < waveraster::load(solidTo_.data() + i));
        waveraster::Shade s = waveraster::all(solid) ? shader.at<true>(i, a) : shader.at<false>(i, a);
        if constexpr (clip != CardClip::none) s = s.scaled(cardCoverage<clip>(i, row));
        // The row's last pixels may not fill a vector: they go through a copy.
        const auto count = std::size_t(std::min(lanes, width_ - i)) * sizeof(QRgb);
        Words dst{};
        std::memcpy(&dst, pixels + i, count);
        const Ints paints = reached & ~(s.a <= splat(0.0f));
        const Words out = paints ? s.over(dst) : dst;
        std::memcpy(pixels + i, &out, count);
    }
}

} // namespace norvi::editor
