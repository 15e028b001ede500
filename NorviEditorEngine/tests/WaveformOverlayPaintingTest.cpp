/*
 * Paints waves and cards into small in-memory images through the shared context and reads single
 * pixels back. Instances are given in points, while pixels are read in image coordinates, so at
 * scale 2 every position doubles. The helpers build a transparent canvas with matching frame
 * uniforms, a plain card, and a lane whose body is blue and core red, so that a colour tells which
 * layer was painted. The last test compares narrow strips with the same columns of a whole image,
 * pixel by pixel.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalContext.h"

#include <gtest/gtest.h>

#include <QColor>

#include <vector>

using namespace norvi::editor;

namespace {

// The image's pixel size and contentsScale must agree, so the constructor derives both from one
// scale while the viewport stays 100 x 100 points.
struct Canvas {
    QImage image{100, 100, QImage::Format_ARGB32_Premultiplied};
    WaveformFrameUniforms frame;
    Canvas(float scale = 1) {
        image = QImage(int(100 * scale), int(100 * scale), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and the alpha checks rely on starting from zero.
        image.fill(Qt::transparent);
        frame.viewportSizePoints = {100, 100};
        frame.contentsScale = scale;
    }
    int alpha(int x, int y) const { return qAlpha(image.pixel(x, y)); }
    // Highest row with any paint in column x; -1 when none.
    int topPainted(int x) const {
        // An alpha of 8 or less counts as unpainted, so faint smoothing does not move the result.
        for (int y = 0; y < image.height(); ++y)
            if (alpha(x, y) > 8) return y;
        return -1;
    }
};

WaveformCardInstance card(ShaderFloat2 origin, ShaderFloat2 size, ShaderFloat4 fill, float radius) {
    return {.originPoints = origin, .sizePoints = size, .fillColor = fill, .cornerRadius = radius};
}

// A lane 20 ... 80 wide (x) and 20 ... 60 high (y) over a card that holds it; blue body, red core.
WaveformWaveInstance lane(std::uint32_t columns, std::uint32_t flags = 3, float gain = 1) {
    WaveformWaveInstance w;
    w.laneOriginPoints = {20, 20};
    w.laneSizePoints = {60, 40};
    w.bodyColor = {0, 0, 0.62f, 0.62f};
    w.coreColor = {1, 0, 0, 1};
    w.edgeColor = {0, 0, 0.7f, 0.7f};
    w.tileColumnsPerPoint = 1;
    w.gain = gain;
    w.edgeWidthPoints = 0.75f;
    w.columnCount = columns;
    w.flags = flags;
    w.cardOriginPoints = {10, 0};
    w.cardSizePoints = {80, 100};
    w.cardCornerRadius = 10;
    return w;
}

} // namespace

TEST(WaveformOverlayPainting, SilentLaneShowsOnlyAFaintMidline) {
    Canvas canvas;
    std::vector<WaveformColumn> silent(60);
    WaveformMetalContext::shared()->paintWave(canvas.image, canvas.frame, lane(60), silent.data());
    int strongest = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            strongest = std::max(strongest, canvas.alpha(x, y));
    // The midline lies on the border between pixel rows 39 and 40, so either of them may carry it.
    EXPECT_GT(canvas.alpha(50, 40) + canvas.alpha(50, 39), 0); // the midline
    // 0.7 x 0.22 x 255 is about 39, and 2 more are allowed for rounding.
    EXPECT_LE(strongest, int(0.7 * 0.22 * 255) + 2);           // at 22 % of the edge
    EXPECT_EQ(canvas.alpha(50, 30), 0);                        // no body
}

TEST(WaveformOverlayPainting, OverGainedEnvelopeStopsAtTheLaneTop) {
    Canvas canvas;
    std::vector<WaveformColumn> loud(60, WaveformColumn{-0.9f, 0.9f, 0.5f});
    // A peak of 0.9 with gain 5 is 4.5 half lanes, which unclamped would end 90 points above the
    // centre, far outside the image.
    WaveformMetalContext::shared()->paintWave(canvas.image, canvas.frame, lane(60, 3, 5), loud.data());
    EXPECT_EQ(canvas.topPainted(50), 20);
    EXPECT_EQ(canvas.alpha(50, 19), 0);
    EXPECT_GT(canvas.alpha(50, 21), 100);
}

// The lane is as large as the card and its envelope fills it, so only the card's rounding can
// leave the corners empty. At scale 2 the card's 40 to 50 points are pixels 80 to 99.
TEST(WaveformOverlayPainting, NarrowClipCornersStayClear) {
    Canvas canvas(2);
    std::vector<WaveformColumn> loud(10, WaveformColumn{-1, 1, 0.5f});
    auto w = lane(10);
    w.laneOriginPoints = {40, 0};
    w.laneSizePoints = {10, 100};
    w.cardOriginPoints = {40, 0};
    w.cardSizePoints = {10, 100};
    w.cardCornerRadius = 5;
    WaveformMetalContext::shared()->paintWave(canvas.image, canvas.frame, w, loud.data());
    EXPECT_EQ(canvas.alpha(80, 0), 0);    // top-left corner outside the rounding
    EXPECT_EQ(canvas.alpha(99, 0), 0);    // top-right
    EXPECT_GT(canvas.alpha(90, 50), 200); // the middle of the card
}

TEST(WaveformOverlayPainting, HalfColumnPerPointStretches) {
    // Column i reaches i / 60: at 0.5 columns per point the envelope rises half as fast.
    std::vector<WaveformColumn> ramp;
    for (int i = 0; i < 60; ++i)
        ramp.push_back({-float(i) / 60, float(i) / 60, 0});
    Canvas exact, stretched;
    auto w = lane(60, 0);
    WaveformMetalContext::shared()->paintWave(exact.image, exact.frame, w, ramp.data());
    w.tileColumnsPerPoint = 0.5f;
    WaveformMetalContext::shared()->paintWave(stretched.image, stretched.frame, w, ramp.data());
    // 40 points into the lane: column 40 (amplitude 0.67) against column 20 (0.33).
    EXPECT_NEAR(exact.topPainted(60), 40 - 0.667 * 20, 1.5);
    EXPECT_NEAR(stretched.topPainted(60), 40 - 0.333 * 20, 1.5);
}

TEST(WaveformOverlayPainting, CoreOnlyInFullModeWithRMS) {
    std::vector<WaveformColumn> columns(60, WaveformColumn{-0.8f, 0.8f, 0.4f});
    // Only the value 3 shows the core, so both flag bits are needed; either one alone leaves just
    // the body.
    for (auto [flags, core] :
         std::vector<std::pair<std::uint32_t, bool>>{{3, true}, {2, false}, {1, false}, {0, false}}) {
        Canvas canvas;
        WaveformMetalContext::shared()->paintWave(canvas.image, canvas.frame, lane(60, flags),
                                                  columns.data());
        const QColor mid = canvas.image.pixelColor(50, 40);
        // The body has no red at all, so strong red at the centre can only come from the core.
        EXPECT_EQ(mid.red() > 200, core) << flags;
        EXPECT_GT(mid.alpha(), 100) << flags;
    }
}

TEST(WaveformOverlayPainting, CardsAreRoundedAndFilled) {
    Canvas canvas;
    WaveformMetalContext::shared()->paintCards(canvas.image, canvas.frame,
                                               {card({10, 10}, {80, 60}, {0.118f, 0.118f, 0.122f, 1}, 10)});
    EXPECT_EQ(canvas.alpha(10, 10), 0);
    EXPECT_EQ(canvas.alpha(50, 40), 255);
    // 0.118 x 255 is about 30.
    EXPECT_EQ(qRed(canvas.image.pixel(50, 40)), 30);
}

// QPainter applies an image's pixel ratio by itself, so scaling by contentsScale as well would
// double it. The card belongs at pixels 20 to 80 across and 40 to 80 down; scaled twice it would
// cover 40 to 160 and 80 to 160, missing the first probe and hitting the second.
TEST(WaveformOverlayPainting, CardsLandInPlaceOnAnImageWithAPixelRatio) {
    for (const bool ratioSet : {false, true}) {
        Canvas canvas(2);
        if (ratioSet) canvas.image.setDevicePixelRatio(2);
        WaveformMetalContext::shared()->paintCards(canvas.image, canvas.frame,
                                                   {card({10, 20}, {30, 20}, {1, 1, 1, 1}, 0)});
        EXPECT_EQ(canvas.alpha(50, 60), 255) << "inside, in pixels; ratio set: " << ratioSet;
        EXPECT_EQ(canvas.alpha(100, 100), 0) << "not scaled twice; ratio set: " << ratioSet;
    }
}

// A narrow strip painted alone (what a scroll brings into view) gets the pixels of that strip of the
// whole image, between the cards' corners, over them and at their edges, whole or fractional.
TEST(WaveformOverlayPainting, AStripOfCardsEqualsThatStripOfTheWholeImage) {
    std::vector<WaveformCardInstance> cards;
    const auto add = [&cards](float x, float y, float w, float h, ShaderFloat4 fill, float radius) {
        cards.push_back(card({x, y}, {w, h}, fill, radius));
    };
    const ShaderFloat4 dark{0.118f, 0.118f, 0.122f, 1}, light{1, 1, 1, 1}, translucent{0.2f, 0.1f, 0, 0.5f};
    add(10, 5, 80, 40, dark, 10);
    add(95.3f, 5, 60.4f, 40, light, 10);   // fractional sides
    add(10, 50.5f, 80, 30, dark, 10);      // fractional top and bottom
    add(100, 50, 70, 40, translucent, 10); // blended
    // It overlaps the first and third cards, so the strips must also keep the order of painting.
    add(30, 20, 40, 50, light, 0);         // square corners, over another
    for (const float scale : {1.0f, 2.0f}) {
        const int width = int(200 * scale), height = int(100 * scale);
        WaveformFrameUniforms frame;
        frame.viewportSizePoints = {200, 100};
        frame.contentsScale = scale;
        QImage whole(width, height, QImage::Format_ARGB32_Premultiplied);
        whole.setDevicePixelRatio(scale);
        whole.fill(Qt::transparent);
        WaveformMetalContext::shared()->paintCards(whole, frame, cards);
        // The bound keeps even the three-column strip inside the whole image.
        for (int left = 0; left < width - 3; ++left)
            for (const int columns : {1, 3}) {
                QImage strip(columns, height, QImage::Format_ARGB32_Premultiplied);
                strip.setDevicePixelRatio(scale);
                strip.fill(Qt::transparent);
                WaveformFrameUniforms part = frame;
                part.viewportSizePoints = {float(columns) / scale, 100};
                // The offset moves the strip to its place in points; at scale 2 an odd column
                // starts on half a point. The strip is given all the cards, including those
                // entirely outside it.
                part.contentOffsetPoints = {float(left) / scale, 0};
                WaveformMetalContext::shared()->paintCards(strip, part, cards);
                const QImage expected = whole.copy(left, 0, columns, height);
                ASSERT_EQ(strip.convertToFormat(expected.format()).copy(), expected.copy())
                    << "scale " << scale << ", columns " << left << " + " << columns;
            }
    }
}
