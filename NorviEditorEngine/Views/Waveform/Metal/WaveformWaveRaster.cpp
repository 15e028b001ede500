/*
 * Paints one channel wave into an image in two stages. layOut turns the wave's columns into
 * per-pixel-column arrays and a range of rows, and paintRows then passes those arrays to a row
 * painter without changing them. The vector code is included twice, for four and for eight lanes,
 * and the choice is made at each call; a wave of a single column is laid out by the scalar loop
 * here. Because layOut rewrites the arrays that paintRows reads, it must not run while another
 * thread is painting.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformWaveRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace norvi::editor {

namespace waveraster {

inline float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

inline float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// The pixel row, from the image's top, of amplitude `a` in a lane.
inline float rowOf(float a, float laneTop, float halfLane, float oy, float scale) {
    // Amplitude 1 lands on the lane's top, 0 on its middle and -1 on its bottom. With laneTop 10,
    // halfLane 20, oy 0 and scale 2 these are rows 20, 60 and 100.
    return (laneTop + (1 - a) * halfLane - oy) * scale;
}

enum class CardClip { none, sides, corners };

// What a pass over rows reads: the wave's constants and its column arrays, padded to whole vectors of
// either width.
struct Pass {
    // Borrowed pointers into the raster's vectors, where index 0 is the image's column x0. Another
    // layout may reallocate them, so a Pass must not outlive the paint call that builds it.
    const float *docX, *minAmp, *maxAmp, *rmsAmp, *slantTop, *slantBottom, *presence, *cardQx, *cardRoundX;
    const int *yFrom, *yTo, *solidFrom, *solidTo;
    int x0, width;
    float scale, oy, laneY, laneHeight;
    float halfAA, ampPerPixel, halfWidth;
    bool core, clipToCard;
    float cardX, cardY, halfCardW, halfCardH, cardRadius, cardAA;
    ShaderFloat4 body, coreColor, edge;
};

// What depends on the row alone.
struct Row {
    int py = 0;
    float docY = 0;
    float a = 0;
    float cardQy = 0; // the card's vertical distance term
};

// What laying out a wave's columns reads, and the column arrays it fills (padded to whole vectors of
// either width, holding their initial values): `count` columns from the image's column `x0`.
struct Columns {
    const WaveformColumn* columns;
    int last; // the last column's index, at least 1
    int x0, count, y0, y1;
    float scale, ox, oy, laneX, laneTop, halfLane, columnsPerPoint, gain, columnsPerPixel;
    float ampPerPixel, reach, halfAA, halfWidth, solidMargin, cardX, halfCardW, cardRadius;
    float *docX, *minAmp, *maxAmp, *rmsAmp, *slantTop, *slantBottom, *presence, *cardQx, *cardRoundX;
    int *yFrom, *yTo, *solidFrom, *solidTo;
};

inline Row rowAt(const Pass& p, int py) {
    Row row;
    row.py = py;
    // Sampled at the pixel's centre: row 0 at scale 2 with oy = 100 lies at 100.25 points.
    row.docY = (float(py) + 0.5f) / p.scale + p.oy;
    // The inverse of rowOf: 1 at the lane's top, -1 at its bottom.
    row.a = 1 - 2 * (row.docY - p.laneY) / p.laneHeight;
    // Above zero only within a corner radius of the card's top or bottom edge, or beyond it;
    // elsewhere the vertical term adds nothing to the rounded distance.
    row.cardQy = std::fabs(row.docY - p.cardY - p.halfCardH) - p.halfCardH + p.cardRadius;
    return row;
}

} // namespace waveraster

#define RASTER_NAMESPACE waveraster4
#define RASTER_LANES 4
#define RASTER_TARGET
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformWaveRasterRows.inc"
#undef RASTER_NAMESPACE
#undef RASTER_LANES
#undef RASTER_TARGET

#define RASTER_NAMESPACE waveraster8
#define RASTER_LANES 8
// Lets the compiler use AVX2 in the marked functions alone, so the rest still runs on processors
// without it. Callers must therefore check widest() before entering waveraster8.
#define RASTER_TARGET __attribute__((target("avx2")))
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformWaveRasterRows.inc"
#undef RASTER_NAMESPACE
#undef RASTER_LANES
#undef RASTER_TARGET

// Columns one at a time, for a wave of one column.
[[gnu::always_inline]] inline void WaveformWaveRaster::layColumns(const WaveformWaveInstance& w,
                                                                  const WaveformColumn* columns, int y0, int y1,
                                                                  float solidMargin) {
    // Expects layOut to have sized the arrays to at least width_ and to have set rowBegin_ and
    // rowEnd_ to an inverted range, since the loop only widens that range.
    const auto n = std::size_t(width_);
    const float columnsPerPixel = w.tileColumnsPerPoint / scale_;
    // Half the edge stroke plus half a pixel, turned from pixels into amplitude.
    const float reach = (halfWidth_ + 0.5f) * ampPerPixel_;
    const int last = int(w.columnCount) - 1;
    const float laneTop = w.laneOriginPoints.y, halfLane = w.laneSizePoints.y / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const float docX = (float(x0_ + int(i)) + 0.5f) / scale_ + ox_;
        const float colF = (docX - w.laneOriginPoints.x) * w.tileColumnsPerPoint;
        // A lone column has no neighbour, so both ends of the interpolation are that column. The
        // slopes below then come out as 0 and both slants as 1.
        WaveformColumn c0 = columns[0], c1 = columns[0];
        float t = 0;
        if (last >= 1) {
            const int k = std::clamp(int(std::floor(colF)), 0, last - 1);
            t = std::clamp(colF - float(k), 0.0f, 1.0f);
            c0 = columns[k];
            c1 = columns[k + 1];
        }
        // Clamped after the gain, so a raised peak flattens at the lane's border instead of
        // leaving the lane.
        const float minAmp = std::clamp(waveraster::mix(c0.min, c1.min, t) * w.gain, -1.0f, 1.0f);
        const float maxAmp = std::clamp(waveraster::mix(c0.max, c1.max, t) * w.gain, -1.0f, 1.0f);
        // Never negative, because the core is mirrored around the zero line: the row limits below
        // use rmsAmp above it and -rmsAmp under it.
        const float rmsAmp = std::clamp(waveraster::mix(c0.rms, c1.rms, t) * w.gain, 0.0f, 1.0f);
        // The slope in rows per pixel column. A difference of 0.1 between columns at gain 1, with
        // 0.5 columns and 0.01 amplitude per pixel, gives 0.1 * 0.5 / 0.01 = 5.
        const float mTop = (c1.max - c0.max) * w.gain * columnsPerPixel / ampPerPixel_;
        const float mBottom = (c1.min - c0.min) * w.gain * columnsPerPixel / ampPerPixel_;
        // How much farther a stroke reaches vertically on a sloping edge than on a flat one: a
        // slope of 5 gives the root of 26, about 5.1.
        const float slantTop = std::sqrt(1 + mTop * mTop), slantBottom = std::sqrt(1 + mBottom * mBottom);
        // Rows outside the envelope, its edge stroke and the core get no paint.
        const float aTop = std::max(maxAmp + reach * slantTop, rmsAmp) + halfAA_;
        const float aBottom = std::min(minAmp - reach * slantBottom, -rmsAmp) - halfAA_;
        // Rows grow downwards while amplitude grows upwards, so the top amplitude gives the first
        // row. The extra row on either side absorbs rounding, and y0 and y1 keep the range inside
        // the lane and the image.
        yFrom_[i] = std::max(y0, int(std::floor(waveraster::rowOf(aTop, laneTop, halfLane, oy_, scale_))) - 1);
        yTo_[i] = std::min(y1, int(std::ceil(waveraster::rowOf(aBottom, laneTop, halfLane, oy_, scale_))) + 1);
        // A column without rows must not widen the range shared by the whole wave.
        if (yFrom_[i] < yTo_[i]) {
            rowBegin_ = std::min(rowBegin_, yFrom_[i]);
            rowEnd_ = std::max(rowEnd_, yTo_[i]);
        }
        // Rows past the edge stroke inside the envelope by more than the rounding of a row's amplitude:
        // both body coverages and the edge's are saturated there.
        const float insideTop = std::max((halfWidth_ + 0.5f) * ampPerPixel_ * slantTop, halfAA_) + solidMargin;
        const float insideBottom = std::max((halfWidth_ + 0.5f) * ampPerPixel_ * slantBottom, halfAA_) + solidMargin;
        // Subtracting 0.5 selects rows by their centres: a limit at 10.2 gives the ceiling of 9.7,
        // row 10, whose centre 10.5 is already past it.
        const int solidFrom = std::max(yFrom_[i], int(std::ceil(waveraster::rowOf(maxAmp - insideTop, laneTop, halfLane, oy_, scale_) - 0.5f)));
        // The end is exclusive: a limit at 20.2 gives the floor of 19.7 plus 1, so 20, and row 19
        // with its centre at 19.5 is the last solid one.
        const int solidTo = std::min(yTo_[i], int(std::floor(waveraster::rowOf(minAmp + insideBottom, laneTop, halfLane, oy_, scale_) - 0.5f)) + 1);
        // A column too thin for solid rows keeps the initial pair of largest and smallest int,
        // which reads as an empty range.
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
        // Fades thin stretches by the envelope's height in pixels: up to 0.75 gives 0.22, from 3
        // on gives 1, and 1.875 gives 0.61.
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

// A vector of columns at a time, with the instruction set of `vectors`; the same IEEE arithmetic.
void WaveformWaveRaster::layColumnVectors(const WaveformWaveInstance& w, const WaveformColumn* columns, int y0, int y1,
                                          float solidMargin, Vectors vectors) {
    // Initialised by position, so the order must follow the members of Columns. Two neighbouring
    // floats swapped here would still compile.
    waveraster::Columns c{columns,
                          int(w.columnCount) - 1,
                          x0_,
                          width_,
                          y0,
                          y1,
                          scale_,
                          ox_,
                          oy_,
                          w.laneOriginPoints.x,
                          w.laneOriginPoints.y,
                          w.laneSizePoints.y / 2,
                          w.tileColumnsPerPoint,
                          w.gain,
                          w.tileColumnsPerPoint / scale_,
                          ampPerPixel_,
                          (halfWidth_ + 0.5f) * ampPerPixel_,
                          halfAA_,
                          halfWidth_,
                          solidMargin,
                          cardX_,
                          halfCardW_,
                          cardRadius_,
                          docX_.data(),
                          minAmp_.data(),
                          maxAmp_.data(),
                          rmsAmp_.data(),
                          slantTop_.data(),
                          slantBottom_.data(),
                          presence_.data(),
                          cardQx_.data(),
                          cardRoundX_.data(),
                          yFrom_.data(),
                          yTo_.data(),
                          solidFrom_.data(),
                          solidTo_.data()};
    // A request for eight lanes falls back to four where AVX2 is missing.
    const auto rows = vectors == Vectors::eight && widest() == Vectors::eight ? waveraster8::layColumns(c)
                                                                             : waveraster4::layColumns(c);
    // The returned pair is merged into the inverted range set by layOut, so a wave that reaches no
    // rows leaves it empty.
    rowBegin_ = std::min(rowBegin_, rows.first);
    rowEnd_ = std::max(rowEnd_, rows.second);
}

void WaveformWaveRaster::layOut(QSize size, const WaveformFrameUniforms& frame, const WaveformWaveInstance& w,
                                const WaveformColumn* columns, Vectors vectors) {
    // Done before the early returns, so that a raster laid out again with an empty or off-screen
    // wave does not keep the previous wave's rows.
    rowBegin_ = rowEnd_ = 0; // paints nothing until laid out
    if (!columns || w.columnCount == 0 || w.laneSizePoints.x <= 0 || w.laneSizePoints.y <= 0) return;
    scale_ = frame.contentsScale > 0 ? frame.contentsScale : 1;
    ox_ = frame.contentOffsetPoints.x;
    oy_ = frame.contentOffsetPoints.y;
    laneY_ = w.laneOriginPoints.y;
    laneHeight_ = w.laneSizePoints.y;
    // The lane quad in pixels, limited to the image.
    x0_ = std::max(0, int(std::floor((w.laneOriginPoints.x - ox_) * scale_)));
    // Rounding the near edge down and the far edge up keeps pixels that the lane covers only in
    // part.
    const int x1 = std::min(size.width(), int(std::ceil((w.laneOriginPoints.x + w.laneSizePoints.x - ox_) * scale_)));
    const int y0 = std::max(0, int(std::floor((w.laneOriginPoints.y - oy_) * scale_)));
    const int y1 = std::min(size.height(), int(std::ceil((w.laneOriginPoints.y + w.laneSizePoints.y - oy_) * scale_)));
    if (x1 <= x0_ || y1 <= y0) return;
    // Amplitude spans 2 over the lane's height: 50 points at scale 2 are 100 pixels, so 0.02 per
    // pixel. The lower bound keeps later divisions by it away from zero.
    ampPerPixel_ = std::max(2.0f / (w.laneSizePoints.y * scale_), 0.000001f);
    halfAA_ = ampPerPixel_ / 2;
    core_ = (w.flags & 3u) == 3u;
    // In pixels, unlike the card's measures, which stay in points: a 1.5-point stroke at scale 2
    // gives 1.5.
    halfWidth_ = 0.5f * w.edgeWidthPoints * scale_;
    halfCardW_ = w.cardSizePoints.x / 2;
    halfCardH_ = w.cardSizePoints.y / 2;
    // A card without width or height means no clipping, not a wave clipped away entirely.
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
    // Rounds up to a multiple of the padding: a width of 13 becomes 16, so a vector starting at
    // column 8 stays within the arrays.
    const auto n = std::size_t(width_), padded = (n + padding - 1) / padding * padding;
    for (auto* v : {&docX_, &minAmp_, &maxAmp_, &rmsAmp_, &presence_, &cardQx_, &cardRoundX_})
        v->assign(padded, 0.0f);
    // A slant of 1 is that of a flat edge, the smallest value a slant can have.
    slantTop_.assign(padded, 1.0f);
    slantBottom_.assign(padded, 1.0f);
    // Paired with the smallest int in the end arrays, this makes every column's row range empty
    // until it is filled.
    for (auto* v : {&yFrom_, &solidFrom_})
        v->assign(padded, std::numeric_limits<int>::max());
    for (auto* v : {&yTo_, &solidTo_})
        v->assign(padded, std::numeric_limits<int>::min());
    // Inverted on purpose, as the start for the minimum and maximum taken over the columns. If no
    // column reaches a row, the range stays inverted and isEmpty() holds.
    rowBegin_ = y1;
    rowEnd_ = y0;
    // A quarter pixel, and several times what rounding may move a row's amplitude far down a document.
    const float farthest = std::fabs(oy_) + std::fabs(w.laneOriginPoints.y) + w.laneSizePoints.y + float(size.height()) / scale_;
    // Neighbouring floats lie farther apart the larger they are: near 100000 the gap is about
    // 0.0078 points, or 0.00016 of amplitude in a 100-point lane. Eight such steps are added, so
    // rows far down a document are not taken for solid by a rounding error.
    const float solidMargin = ampPerPixel_ / 4 + 8 * ((std::nextafter(farthest, INFINITY) - farthest) * 2 / laneHeight_ + 2.4e-7f);
    if (w.columnCount < 2)
        layColumns(w, columns, y0, y1, solidMargin);
    else
        layColumnVectors(w, columns, y0, y1, solidMargin, vectors);
}

WaveformWaveRaster::Vectors WaveformWaveRaster::widest() {
    // The processor is asked once; later calls reuse the answer, and initialising a local static
    // is thread-safe.
    static const Vectors widest = __builtin_cpu_supports("avx2") ? Vectors::eight : Vectors::four;
    return widest;
}

void WaveformWaveRaster::paintRows(uchar* bits, std::ptrdiff_t stride, int from, int to, Vectors vectors) const {
    // Callers may pass any band of rows; what lies outside the wave's own rows is cut off here,
    // and an empty raster returns at once.
    from = std::max(from, rowBegin_);
    to = std::min(to, rowEnd_);
    if (from >= to) return;
    // Also initialised by position, in the order of Pass's members.
    const waveraster::Pass pass{docX_.data(),  minAmp_.data(),    maxAmp_.data(),   rmsAmp_.data(), slantTop_.data(),
                                slantBottom_.data(), presence_.data(), cardQx_.data(), cardRoundX_.data(),
                                yFrom_.data(), yTo_.data(),       solidFrom_.data(), solidTo_.data(),
                                x0_,           width_,            scale_,           oy_,            laneY_,
                                laneHeight_,   halfAA_,           ampPerPixel_,     halfWidth_,     core_,
                                clipToCard_,   cardX_,            cardY_,           halfCardW_,     halfCardH_,
                                cardRadius_,   cardAA_,           body_,            coreColor_,     edge_};
    if (vectors == Vectors::eight && widest() == Vectors::eight)
        waveraster8::paintRows(pass, bits, stride, from, to);
    else
        waveraster4::paintRows(pass, bits, stride, from, to);
}

} // namespace norvi::editor
