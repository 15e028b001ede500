// The wave painter against the one-pixel-at-a-time painting it replaced, kept here as the reference:
// the same pictures, bit for bit, whatever the image size, scale and scroll position, over cards
// already painted and with waves that overlap.
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalContext.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformWaveRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace norvi::editor;

namespace {

// Eases from 0 at e0 to 1 at e1, passing 0.5 halfway. The two edges must differ, because their
// distance is the divisor.
float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// A colour with premultiplied alpha. That is why coverage scales all four channels alike, and why
// over() adds the upper colour unweighted and dims only what lies below.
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

// Signed distance from a point, measured from the card's top left corner, to the rounded outline:
// negative inside, zero on the outline, positive outside. The centre of a 58 by 30 card with
// radius 4 gives -11 - 4 = -15, the distance to the nearest long side.
float roundedDistance(float px, float py, float halfW, float halfH, float radius) {
    const float qx = std::fabs(px - halfW) - halfW + radius;
    const float qy = std::fabs(py - halfH) - halfH + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Paints one wave over what the image already holds. Each pixel column first works out its
// envelope, then each row in reach gets coverages for body, core and edge, which are blended,
// clipped to the card and composited. The result is rounded to bytes after each wave, so the order
// of calls matters. Changing the order of the float operations here can move the reference by a
// bit.
void referencePaint(QImage& target, const WaveformFrameUniforms& frame, const WaveformWaveInstance& w,
                    const WaveformColumn* columns) {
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
    // The lane's height stands for amplitudes from -1 to 1, so one pixel is 2 / height: about
    // 0.091 for 22 points at scale 1. The lower bound keeps the later divisions away from zero.
    const float ampPerPixel = std::max(2.0f / (w.laneSizePoints.y * scale), 0.000001f);
    const float halfAA = ampPerPixel / 2;
    // Both low bits must be set for the core to be painted; a flags value of 2 leaves it out.
    const bool core = (w.flags & 3u) == 3u;
    const float columnsPerPixel = w.tileColumnsPerPoint / scale;
    const float halfWidth = 0.5f * w.edgeWidthPoints * scale;
    const float halfCardW = w.cardSizePoints.x / 2, halfCardH = w.cardSizePoints.y / 2;
    const bool clipToCard = halfCardW > 0 && halfCardH > 0;
    const float cardAA = std::max(1.0f / scale, 0.000001f);
    const Rgba body = rgba(w.bodyColor), coreColor = rgba(w.coreColor), edge = rgba(w.edgeColor);
    const int last = int(w.columnCount) - 1;
    for (int px = x0; px < x1; ++px) {
        // Samples at the pixel's centre, then goes back from pixels to document points.
        const float docX = (float(px) + 0.5f) / scale + ox;
        const float colF = (docX - w.laneOriginPoints.x) * w.tileColumnsPerPoint;
        WaveformColumn c0 = columns[0], c1 = columns[0];
        float t = 0;
        if (last >= 1) {
            // Stopping at last - 1 keeps columns[i + 1] in range. Past the end t is held at 1:
            // with four columns and colF = 5.2, i is 2 and the result is column 3 alone.
            const int i = std::clamp(int(std::floor(colF)), 0, last - 1);
            t = std::clamp(colF - float(i), 0.0f, 1.0f);
            c0 = columns[i];
            c1 = columns[i + 1];
        }
        const float minAmp = std::clamp(mix(c0.min, c1.min, t) * w.gain, -1.0f, 1.0f);
        const float maxAmp = std::clamp(mix(c0.max, c1.max, t) * w.gain, -1.0f, 1.0f);
        const float rmsAmp = std::clamp(mix(c0.rms, c1.rms, t) * w.gain, 0.0f, 1.0f);
        // The slope of the envelope in pixels of height per pixel of width. Dividing a vertical
        // distance by sqrt(1 + slope²) gives the distance across the line, so steep strokes don't
        // look thinner than flat ones. A slope of 1 divides by about 1.41.
        const float mTop = (c1.max - c0.max) * w.gain * columnsPerPixel / ampPerPixel;
        const float mBottom = (c1.min - c0.min) * w.gain * columnsPerPixel / ampPerPixel;
        const float slantTop = std::sqrt(1 + mTop * mTop), slantBottom = std::sqrt(1 + mBottom * mBottom);
        // Fades the edge stroke where the wave is nearly flat: an envelope up to 0.75 pixels high
        // gets 22 percent of it, one of 3 pixels or more gets all.
        const float presence = mix(0.22f, 1.0f, smoothstep(0.75f, 3.0f, (maxAmp - minAmp) / ampPerPixel));
        // Rows outside the envelope, its edge stroke and the core get no paint: skip them.
        const float reach = (halfWidth + 0.5f) * ampPerPixel;
        // The stroke's width is measured across the line, so its vertical reach grows with the
        // slant. The core can stick out further than the envelope, hence the comparison with
        // rmsAmp.
        const float aTop = std::max(maxAmp + reach * slantTop, rmsAmp) + halfAA;
        const float aBottom = std::min(minAmp - reach * slantBottom, -rmsAmp) - halfAA;
        auto rowOf = [&](float a) {
            return (w.laneOriginPoints.y + (1 - a) * w.laneSizePoints.y / 2 - oy) * scale;
        };
        // Amplitude grows upwards while rows count downwards, so the top amplitude gives the first
        // row. One spare row on each side absorbs rounding.
        const int yFrom = std::max(y0, int(std::floor(rowOf(aTop))) - 1);
        const int yTo = std::min(y1, int(std::ceil(rowOf(aBottom))) + 1);
        auto* row0 = target.bits();
        for (int py = yFrom; py < yTo; ++py) {
            const float docY = (float(py) + 0.5f) / scale + oy;
            const float a = 1 - 2 * (docY - w.laneOriginPoints.y) / w.laneSizePoints.y;
            // Each factor is a ramp one pixel wide, centred on a boundary. A row exactly at maxAmp
            // gets 0.5 from the first factor.
            const float bodyCov =
                smoothstep(-halfAA, halfAA, maxAmp - a) * smoothstep(-halfAA, halfAA, a - minAmp);
            const float coreCov =
                core ? smoothstep(-halfAA, halfAA, rmsAmp - a) * smoothstep(-halfAA, halfAA, a + rmsAmp) : 0;
            const float distTop = (std::fabs(a - maxAmp) / ampPerPixel) / slantTop;
            const float distBottom = (std::fabs(a - minAmp) / ampPerPixel) / slantBottom;
            // The nearer of the two boundary lines decides, so where they meet the stroke is not
            // counted twice.
            const float edgeCov =
                1 - smoothstep(halfWidth - 0.5f, halfWidth + 0.5f, std::min(distTop, distBottom));
            Rgba result = body.scaled(bodyCov);
            result = coreColor.scaled(coreCov).over(result);
            result = edge.scaled(edgeCov * presence).over(result);
            if (clipToCard) {
                // The distance is in points and cardAA is one pixel in points, so the clip fades
                // over one pixel, with half coverage on the outline. It applies to the blended
                // colour, edge stroke included.
                const float d = roundedDistance(docX - w.cardOriginPoints.x, docY - w.cardOriginPoints.y,
                                                halfCardW, halfCardH, w.cardCornerRadius);
                result = result.scaled(std::clamp(0.5f - d / cardAA, 0.0f, 1.0f));
            }
            if (result.a <= 0) continue;
            auto* pixel = reinterpret_cast<QRgb*>(row0 + std::ptrdiff_t(py) * target.bytesPerLine()) + px;
            const QRgb d = *pixel;
            const float k = 1 - result.a;
            // The source is already weighted by its alpha, so only the old byte is scaled by k.
            auto channel = [&](float src, int dst) {
                return std::clamp(int(std::lround(src * 255 + float(dst) * k)), 0, 255);
            };
            *pixel = qRgba(channel(result.r, qRed(d)), channel(result.g, qGreen(d)),
                           channel(result.b, qBlue(d)), channel(result.a, qAlpha(d)));
        }
    }
}

struct Wave {
    WaveformWaveInstance instance;
    std::vector<WaveformColumn> columns;
};

// Lanes of a few clips in rows, each over its card; the second row's cards overlap the first's lanes,
// one clip's lane runs past its card, gains and modes vary, and the corner radius is large enough
// that lane rows cross the rounded corners.
std::vector<Wave> scene() {
    // The fixed seed makes each call return the same waves, which the tests rely on when they
    // build the scene more than once.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> level(0.0f, 1.0f);
    std::vector<Wave> waves;
    for (int row = 0; row < 3; ++row)
        for (int clip = 0; clip < 3; ++clip) {
            Wave w;
            auto& i = w.instance;
            const float x = 3.5f + clip * 61.25f, y = row * 27.0f + 2.0f;
            i.cardOriginPoints = {x, y};
            // The middle clip's card is 8 points wide, while its lane starts 1.5 points in and
            // runs for 12, so the card cuts off the last 5.5 points.
            i.cardSizePoints = {clip == 1 ? 8.0f : 58.0f, 30.0f};
            i.cardCornerRadius = clip == 2 ? 9.0f : 4.0f;
            i.laneOriginPoints = {x + 1.5f, y + 3.25f};
            i.laneSizePoints = {clip == 1 ? 12.0f : 55.0f, 22.0f};
            i.bodyColor = {0.1f * float(row), 0.2f, 0.55f, 0.62f};
            i.coreColor = {0.7f, 0.3f, 0.1f, 0.9f};
            i.edgeColor = {0.0f, 0.1f, 0.6f, 0.7f};
            i.tileColumnsPerPoint = clip == 0 ? 1.0f : clip == 1 ? 3.5f : 0.4f;
            i.gain = row == 2 ? 2.5f : 1.0f;
            i.edgeWidthPoints = 0.75f;
            i.flags = clip == 2 ? 2u : 3u;
            // Enough columns to fill the lane: 55 for the first clip at one a point, 42 for the
            // second at 3.5 a point.
            const int count = int(std::ceil(i.laneSizePoints.x * i.tileColumnsPerPoint));
            for (int c = 0; c < count; ++c) {
                // Every ninth column, starting with the first, is almost silent. This gives steep
                // slopes and thin spots that bring in the slant and presence terms.
                const float peak = level(random) * (c % 9 == 0 ? 0.02f : 1.0f);
                w.columns.push_back({-peak * level(random), peak, peak * 0.4f});
            }
            i.columnCount = std::uint32_t(w.columns.size());
            waves.push_back(std::move(w));
        }
    waves.push_back(waves.front()); // painted twice: the second composites over the first
    waves.back().instance.cardSizePoints = {0, 0}; // and is not clipped to a card
    return waves;
}

// A backdrop that is not transparent, so compositing over existing pixels counts.
QImage backdrop(QSize size) {
    // The premultiplied format matches the blending arithmetic. Every fifth diagonal is clear and
    // the rest is opaque, so both kinds of destination pixel occur.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x + y) % 5 ? qRgba(20, 20, 24, 255) : qRgba(0, 0, 0, 0));
    return image;
}

// An image size in pixels, its scale and the scroll offset in points.
struct FrameCase {
    QSize size;
    float scale;
    ShaderFloat2 offset;

    WaveformFrameUniforms frame() const {
        WaveformFrameUniforms frame;
        // The size is in pixels and the viewport in points: 285 pixels at scale 1.5 are 190
        // points.
        frame.viewportSizePoints = {float(size.width()) / scale, float(size.height()) / scale};
        frame.contentOffsetPoints = offset;
        frame.contentsScale = scale;
        return frame;
    }
};

TEST(WaveformWavePainting, MatchesOnePixelAtATimeForSizesScalesAndScrollSteps) {
    // Far down a long document too, where a row's amplitude rounds coarsely.
    auto waves = scene();
    const auto far = scene();
    for (auto w : far) {
        // Near 50,000 a float moves in steps of 1/256 point. Lane and card shift together, so the
        // clipping stays in place relative to the wave.
        w.instance.laneOriginPoints.y += 49999.5f;
        w.instance.cardOriginPoints.y += 49999.5f;
        waves.push_back(std::move(w));
    }
    const std::vector<FrameCase> cases{
        {{190, 85}, 1, {0, 0}},     {{190, 85}, 1, {7, 3}},         {{190, 85}, 1, {13.5f, -2.25f}},
        {{37, 23}, 1, {20.3f, 11}}, {{380, 170}, 2, {0, 0}},        {{380, 170}, 2, {61.25f, 27}},
        {{285, 128}, 1.5f, {-3.75f, 0.5f}}, {{1000, 9}, 1, {0, 40}}, {{3, 400}, 2, {70, -10}},
        {{190, 85}, 1, {0, 50000}}, {{380, 170}, 2, {7.25f, 49998}}, {{285, 128}, 1.5f, {3, 50001.5f}},
    };
    for (const auto& c : cases) {
        const WaveformFrameUniforms frame = c.frame();
        QImage expected = backdrop(c.size), painted = expected.copy();
        std::vector<WaveformMetalContext::WaveSource> sources;
        for (const auto& w : waves) {
            referencePaint(expected, frame, w.instance, w.columns.data());
            // The sources point into waves, which must not grow or be freed until paintWaves has
            // returned.
            sources.push_back({&w.instance, w.columns.data()});
        }
        WaveformMetalContext::shared()->paintWaves(painted, frame, sources);
        int differing = 0;
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x)
                differing += expected.pixel(x, y) != painted.pixel(x, y);
        EXPECT_EQ(differing, 0) << c.size.width() << "x" << c.size.height() << " at " << c.scale << " offset "
                                << c.offset.x << "," << c.offset.y;
        // Without this check, two untouched backdrops would count as a match.
        EXPECT_NE(painted, backdrop(c.size)) << "nothing painted at offset " << c.offset.x << "," << c.offset.y;
    }
}

TEST(WaveformWavePainting, OneWaveAtATimeMatchesTheBatch) {
    const auto waves = scene();
    WaveformFrameUniforms frame;
    frame.viewportSizePoints = {190, 85};
    frame.contentOffsetPoints = {5.5f, 1};
    QImage batch = backdrop({190, 85}), single = batch.copy();
    std::vector<WaveformMetalContext::WaveSource> sources;
    for (const auto& w : waves) {
        // Paints in the same order as the batch, since overlapping waves give other bytes when
        // swapped.
        WaveformMetalContext::shared()->paintWave(single, frame, w.instance, w.columns.data());
        sources.push_back({&w.instance, w.columns.data()});
    }
    WaveformMetalContext::shared()->paintWaves(batch, frame, sources);
    EXPECT_EQ(batch, single);
}

// Eight pixels a vector and four paint the same bytes: images whose width is no multiple of eight and
// lanes cut by the image's edges, colours opaque and see-through, over pixels opaque and clear.
TEST(WaveformWavePainting, EightPixelVectorsPaintAsFour) {
    using Vectors = WaveformWaveRaster::Vectors;
    if (WaveformWaveRaster::widest() != Vectors::eight) GTEST_SKIP() << "the processor has no AVX2: only four-pixel vectors paint";
    struct Colours {
        float body, core, edge; // alphas
    };
    const std::vector<Colours> colours{{0.62f, 0.9f, 0.7f}, {1, 1, 1}, {0, 0, 0}, {0, 1, 0}};
    // The widths cover less than one vector of eight (1 and 7), exactly one (8), one and a pixel
    // over (9), and several with a remainder, such as 37 = 4 * 8 + 5.
    const std::vector<FrameCase> cases{
        {{1, 85}, 1, {30, 0}},  {{7, 85}, 1, {3, 0}},    {{8, 85}, 1, {60.5f, 1}}, {{9, 85}, 1, {0, 0}},
        {{17, 40}, 2, {1, 2}},  {{37, 23}, 1, {20.3f, 11}}, {{190, 85}, 1, {-4, -3}}, {{285, 128}, 1.5f, {3.25f, 0.5f}},
    };
    for (const auto& alpha : colours)
        for (const auto& c : cases) {
            const WaveformFrameUniforms frame = c.frame();
            QImage four = backdrop(c.size), eight = four.copy();
            for (auto w : scene()) {
                // Colours must be premultiplied, so each channel is multiplied by its alpha; alpha
                // 0 gives an all-zero colour that paints nothing.
                w.instance.bodyColor = {0.3f * alpha.body, 0.2f * alpha.body, 0.5f * alpha.body, alpha.body};
                w.instance.coreColor = {0.7f * alpha.core, 0.3f * alpha.core, 0.1f * alpha.core, alpha.core};
                w.instance.edgeColor = {0.1f * alpha.edge, 0.6f * alpha.edge, 0.6f * alpha.edge, alpha.edge};
                // Each raster is built and run with the same vector width. Both read the columns
                // of w, which lives until the end of this loop body.
                const WaveformWaveRaster narrow(c.size, frame, w.instance, w.columns.data(), Vectors::four);
                const WaveformWaveRaster wide(c.size, frame, w.instance, w.columns.data(), Vectors::eight);
                narrow.paintRows(four.bits(), four.bytesPerLine(), 0, c.size.height(), Vectors::four);
                wide.paintRows(eight.bits(), eight.bytesPerLine(), 0, c.size.height(), Vectors::eight);
            }
            EXPECT_EQ(four, eight) << c.size.width() << "x" << c.size.height() << " at " << c.scale << " offset "
                                   << c.offset.x << "," << c.offset.y << ", alphas " << alpha.body << " " << alpha.core
                                   << " " << alpha.edge;
            // The set with all alphas at zero leaves the backdrop as it was, so only sets with a
            // visible core must change it.
            if (alpha.core > 0) {
                EXPECT_NE(four, backdrop(c.size)) << "nothing painted at " << c.size.width() << " wide";
            }
        }
}

} // namespace

// A frame painted band by band on the pool: the pixels of clearing, then painting the cards on the
// whole image, then the waves, whatever the scale and however the bands cut the cards' corners.
TEST(WaveformWavePainting, AFrameMatchesItsStepsOneAfterAnother) {
    const auto waves = scene();
    std::vector<WaveformCardInstance> cards;
    std::vector<WaveformMetalContext::WaveSource> sources;
    for (const auto& w : waves) {
        WaveformCardInstance card;
        // Cards come from the same instances as the waves, so the last one has zero size, like the
        // card of the wave painted without a clip.
        card.originPoints = w.instance.cardOriginPoints;
        card.sizePoints = w.instance.cardSizePoints;
        card.cornerRadius = w.instance.cardCornerRadius;
        card.fillColor = {0.118f, 0.118f, 0.122f, 1.0f};
        cards.push_back(card);
        sources.push_back({&w.instance, w.columns.data()});
    }
    cards[1].fillColor = {0.2f, 0.1f, 0.0f, 0.5f}; // see-through: where it overlaps, order counts
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        const QSize size(int(190 * scale), int(85 * scale));
        WaveformFrameUniforms frame;
        frame.viewportSizePoints = {190, 85};
        frame.contentOffsetPoints = {2.5f, -1.25f};
        frame.contentsScale = scale;
        QImage expected = backdrop(size);
        // Set before the copy, so both images carry the same pixel ratio.
        expected.setDevicePixelRatio(scale);
        QImage painted = expected.copy();
        // Only the expected image is cleared here. The painted one keeps the backdrop, so
        // paintFrame matches only if it clears the old pixels itself.
        expected.fill(Qt::transparent);
        WaveformMetalContext::shared()->paintCards(expected, frame, cards);
        WaveformMetalContext::shared()->paintWaves(expected, frame, sources);
        WaveformMetalContext::shared()->paintFrame(painted, frame, cards, sources);
        EXPECT_EQ(painted, expected) << "at scale " << scale;
    }
}
