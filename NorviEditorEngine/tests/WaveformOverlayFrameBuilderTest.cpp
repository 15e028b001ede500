/*
 * Checks how clip snapshots become card instances and lane requests for one viewport, and how a
 * lane request and a tile become a wave instance. Most tests call the static build() with
 * snapshots, scroll offset, viewport size, points per second and row height, then compare plain
 * numbers, so no view, clock or queue is involved. A table covers visibility, geometry, gain and
 * overrides. The later tests compare frames with each other: one built for a painted part, or from
 * chosen snapshot indices, must agree with the frame built from everything.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformOverlayFrameBuilder.h"

#include "NorviEditorEngine/EditorTesting/ClipSnapshots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace norvi::editor;
using FB = WaveformOverlayFrameBuilder;

namespace {

// 1 000 bins of 48 frames at 48 kHz (1 s), every bin spanning -peak ... peak.
PeakPyramid flatBins(float peak) {
    return PeakPyramid(std::vector<float>(1000, -peak), std::vector<float>(1000, peak),
                       std::vector<float>(1000, 0.1f), 48);
}

// The bins cover 1 s whatever the duration. In the 10 s clip below, column ranges are expected
// well beyond that second, so they follow the clip's duration and not the length of its pyramid.
ClipRenderSnapshot clip(std::int64_t row, double start, double duration, int channels = 1,
                        float peak = 0.5f) {
    ClipRenderSnapshot s = viewtests::clipSnapshot(row, start, duration, 48000, 0x3366cc);
    for (int c = 0; c < channels; ++c) {
        s.pyramids.push_back(flatBins(peak));
        s.channelPeaks.push_back(peak);
    }
    return s;
}

// Rows of the table fill these fields by position, so a new field belongs at the end or every row
// shifts. An optional left empty is not checked for that case.
struct Case {
    const char* name;
    ClipRenderSnapshot snapshot;
    double offsetX = 0, offsetY = 0, rowHeight = 96;
    std::optional<ClipRenderOverride> override = std::nullopt;
    bool card = true;
    std::size_t lanes = 1;
    std::optional<double> radius = std::nullopt;
    std::optional<double> laneTop = std::nullopt, laneHeight = std::nullopt;
    std::optional<float> gain = std::nullopt;
    std::optional<double> cardY = std::nullopt;
};

} // namespace

TEST(WaveformOverlayFrameBuilder, Examples) {
    auto previewed = clip(1, 0, 1);
    // The last value, 20, is the vertical shift that the table expects: the card top goes from 96
    // + 5 to 121 and the lane top from 96 + 31 to 147.
    ClipRenderOverride shifted{previewed.clipID, 0.5, 0.5, 0, 10, 20};
    // A card 10 points wide gets a radius of 5, half its width, while one of 100 points gets 10.
    // Two stereo lanes of 25 with a gap of 6 fill the same 56 points as one mono lane. The gain is
    // the 1.5 passed to build() times a factor taken from the peak: 2 for 0.46, 10 for 0.05, and 1
    // for both full scale and silence.
    const std::vector<Case> cases{
        {"row above the viewport", clip(0, 0, 1), 0, 200, 96, {}, false, 0},
        {"row below the viewport", clip(9, 0, 1), 0, 0, 96, {}, false, 0},
        // 800 points per second: the card ends exactly at offset 800.
        {"touching the left edge", clip(0, 0, 1), 800, 0, 96, {}, false, 0},
        {"10 points wide", clip(0, 0, 10.0 / 800), 0, 0, 96, {}, true, 1, 5.0},
        {"100 points wide", clip(0, 0, 100.0 / 800), 0, 0, 96, {}, true, 1, 10.0},
        {"row of 40: card only", clip(0, 0, 1), 0, 0, 40, {}, true, 0},
        {"mono lane", clip(1, 0, 1), 0, 0, 96, {}, true, 1, {}, 96 + 31.0, 56.0},
        {"stereo lanes", clip(1, 0, 1, 2), 0, 0, 96, {}, true, 2, {}, 96 + 31.0, 25.0},
        {"peak 0.46", clip(0, 0, 1, 1, 0.46f), 0, 0, 96, {}, true, 1, {}, {}, {}, 2.0f * 1.5f},
        {"peak 0.05", clip(0, 0, 1, 1, 0.05f), 0, 0, 96, {}, true, 1, {}, {}, {}, 10.0f * 1.5f},
        {"peak 1.0", clip(0, 0, 1, 1, 1.0f), 0, 0, 96, {}, true, 1, {}, {}, {}, 1.5f},
        {"peak 0", clip(0, 0, 1, 1, 0.0f), 0, 0, 96, {}, true, 1, {}, {}, {}, 1.5f},
        {"override moves card and lanes",
         previewed,
         0,
         0,
         96,
         shifted,
         true,
         1,
         {},
         96 + 31.0 + 20,
         56.0,
         {},
         96 + 5.0 + 20},
        {"override of another clip",
         clip(1, 0, 1),
         0,
         0,
         96,
         shifted,
         true,
         1,
         {},
         96 + 31.0,
         {},
         {},
         96 + 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ClipRenderSnapshot> snapshots{c.snapshot};
        // An override applies by clip ID and not by place: the last case has the same row and time
        // as the previewed clip and must stay where it is.
        const auto frame = FB::build(snapshots, c.override ? &*c.override : nullptr, {c.offsetX, c.offsetY},
                                     {1000, 300}, 800, c.rowHeight, WaveformRenderMode::full, 1.5f, {}, true);
        // These two assertions end the test on a wrong count, before the checks below index into
        // the vectors.
        ASSERT_EQ(frame.cardInstances.size(), c.card ? 1u : 0u);
        ASSERT_EQ(frame.laneRequests.size(), c.lanes);
        if (c.radius) {
            EXPECT_FLOAT_EQ(frame.cardInstances[0].cornerRadius, float(*c.radius));
        }
        if (c.cardY) {
            EXPECT_FLOAT_EQ(frame.cardInstances[0].originPoints.y, float(*c.cardY));
        }
        if (c.laneTop) {
            EXPECT_DOUBLE_EQ(frame.laneRequests[0].laneTopY, *c.laneTop);
        }
        if (c.laneHeight) {
            EXPECT_DOUBLE_EQ(frame.laneRequests[0].laneHeight, *c.laneHeight);
        }
        // A case with two lanes must also set laneTop, as it is read here without a test.
        if (c.lanes == 2) {
            EXPECT_DOUBLE_EQ(frame.laneRequests[1].laneTopY, *c.laneTop + 25 + 6);
        }
        if (c.gain) {
            EXPECT_FLOAT_EQ(frame.laneRequests[0].gain, *c.gain);
        }
        // Full mode sets both flag bits; the minMax frames in the next test have none.
        if (c.lanes) {
            EXPECT_EQ(frame.laneRequests[0].flags, 3u);
        }
    }
}

TEST(WaveformOverlayFrameBuilder, ColumnRangeStaysInTheClipAndPassesEachVisibleEdge) {
    // 10 s at 48 kHz, 100 points per second: 480 frames per column, 1 000 columns.
    auto s = clip(0, 0, 10);
    // The margin depends on the clip's ID, so the test accepts a range and checks bounds instead
    // of exact columns.
    const double fraction = FB::marginFraction(s.clipID);
    ASSERT_GE(fraction, 0.25);
    ASSERT_LE(fraction, 0.45);
    // At 0 the left edge of the clip is in view, and at 950 its right edge is. At 300 both sides
    // are cut off: the view shows 300 to 500, so the columns must start at 299 or earlier and
    // reach at least 501.
    for (double offset : {0.0, 300.0, 950.0}) {
        SCOPED_TRACE(offset);
        const auto frame = FB::build({s}, nullptr, {offset, 0}, {200, 100}, 100, 96,
                                     WaveformRenderMode::minMax, 1, {}, true);
        ASSERT_EQ(frame.laneRequests.size(), 1u);
        const auto& d = frame.laneRequests[0].descriptor;
        EXPECT_DOUBLE_EQ(d.samplesPerPixel, 480);
        EXPECT_GE(d.firstColumn, 0);
        EXPECT_LE(d.firstColumn + d.columnCount, 1000);
        const double visibleRight = std::min(offset + 200, 1000.0);
        // At offset 0 there is no column further left to ask for, so the check is skipped.
        if (offset > 0) {
            EXPECT_LE(d.firstColumn, std::int64_t(offset) - 1);
        }
        if (visibleRight < 1000) {
            EXPECT_GE(d.firstColumn + d.columnCount, std::int64_t(visibleRight) + 1);
        }
        EXPECT_EQ(frame.laneRequests[0].flags, 0u);
    }
}

TEST(WaveformOverlayFrameBuilder, TileAtHalfRatioIsStretched) {
    auto s = clip(0, 1, 1);
    const auto frame =
        FB::build({s}, nullptr, {0, 0}, {1000, 100}, 100, 96, WaveformRenderMode::full, 1, {}, true);
    ASSERT_EQ(frame.laneRequests.size(), 1u);
    const auto& request = frame.laneRequests[0];
    // Each column of this tile covers 960 / 480 = 2 points. Its first column, 7, therefore lies 14
    // points into the clip, its 30 columns are 60 points wide, and one point advances 480 / 960 =
    // 0.5 columns.
    WaveformTileDescriptor tile{s.clipID, 0, 7, 30, 960}; // twice the current 480
    const auto wave = FB::waveInstance(request, tile, 480);
    EXPECT_FLOAT_EQ(wave.laneOriginPoints.x, float(request.clipLeftX + 14));
    EXPECT_FLOAT_EQ(wave.laneSizePoints.x, 60);
    EXPECT_FLOAT_EQ(wave.tileColumnsPerPoint, 0.5f);
    EXPECT_EQ(wave.columnCount, 30u);
    EXPECT_FLOAT_EQ(wave.edgeWidthPoints, 0.75f);
    EXPECT_FLOAT_EQ(wave.cardCornerRadius, 10);
}

TEST(WaveformOverlayFrameBuilder, WaveColorsArePremultipliedAndLegible) {
    const auto white = FB::waveColors(0xffffff, true);
    // All four components are 0.62 because white is multiplied by the alpha; without
    // premultiplying, the colour would stay at 1.
    EXPECT_EQ(white.body, (ShaderFloat4{0.62f, 0.62f, 0.62f, 0.62f}));
    EXPECT_EQ(white.core, (ShaderFloat4{1, 1, 1, 1}));
    // Near-black on the dark surface is lifted toward white.
    const auto dark = FB::waveColors(0x101010, true);
    // Unlifted, 0x10 / 255 would be about 0.06.
    EXPECT_GT(dark.core.x, 0.3f);
}

// A part of the view is described by the clips whose cards come near it, each as in the whole view's
// frame (its columns are those of the whole view), and by no other.
TEST(WaveformOverlayFrameBuilder, APaintedPartKeepsOnlyTheClipsNearIt) {
    std::vector<ClipRenderSnapshot> clips;
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 4; ++k)
            clips.push_back(clip(row, k * 1.5, 1, 2));
    const auto build = [&clips](std::optional<FB::Rect> painted) {
        return FB::build(clips, nullptr, {40, 0}, {500, 300}, 100, 96, WaveformRenderMode::full, 1, {}, true,
                         painted);
    };
    const auto whole = build(std::nullopt);
    // The viewport spans 40 to 540, so even the first card, which ends at 100, is partly in view.
    // Card index is 4 x row + position in the row.
    ASSERT_EQ(whole.cardInstances.size(), 12u); // cards at 0, 150, 300 and 450, 100 points wide
    const struct {
        const char* name;
        FB::Rect painted;
        // The gap in row 0 runs from 100 to 150. A part from 101 to 149 is 1 point from both cards
        // and keeps them; one from 103 to 147 is 3 points away and keeps neither.
        std::vector<std::size_t> cards; // indices into the whole frame's cards
    } cases[] = {
        {"a strip at the right edge", {538, 0, 2, 300}, {3, 7, 11}},
        {"a gap between cards, within their smoothing", {101, 0, 48, 96}, {0, 1}},
        {"a gap between cards", {103, 0, 44, 96}, {}},
        {"one lane's middle", {60, 110, 20, 40}, {4}},
    };
    for (const auto& c : cases) {
        const auto part = build(c.painted);
        ASSERT_EQ(part.cardInstances.size(), c.cards.size()) << c.name;
        for (std::size_t i = 0; i < c.cards.size(); ++i) {
            EXPECT_EQ(part.cardInstances[i].originPoints.x, whole.cardInstances[c.cards[i]].originPoints.x)
                << c.name;
            EXPECT_EQ(part.cardInstances[i].originPoints.y, whole.cardInstances[c.cards[i]].originPoints.y)
                << c.name;
            // Each stereo card adds two lane requests in card order, so card n owns requests 2n
            // and 2n + 1.
            for (int channel = 0; channel < 2; ++channel)
                EXPECT_EQ(part.laneRequests[2 * i + channel], whole.laneRequests[2 * c.cards[i] + channel])
                    << c.name;
        }
    }
}

// Snapshots looked at by index give the frame all of them give, as long as every clip in view is among
// them; the requests keep naming the snapshots by their index in the whole list.
TEST(WaveformOverlayFrameBuilder, TheSnapshotsAmongThoseInViewGiveTheWholeFrame) {
    std::vector<ClipRenderSnapshot> clips;
    for (int row = 9; row >= 0; --row) // rows last to first
        for (int k = 0; k < 3; ++k)
            clips.push_back(clip(row, k * 1.5, 1, 2));
    const auto build = [&clips](const std::vector<std::size_t>* among) {
        return FB::build(clips, nullptr, {0, 2.5 * 96}, {500, 250}, 100, 96, WaveformRenderMode::full, 1, {},
                         true, std::nullopt, among);
    };
    const auto whole = build(nullptr);
    // The view covers 240 to 490 vertically. Row 5 starts at 480 and its card at 485, so it just
    // counts, which makes four rows of three.
    ASSERT_EQ(whole.cardInstances.size(), 12u); // rows 2 to 5
    // Rows 1 and 6 are out of view and still have to be dropped by build(). As rows are stored
    // last to first, the list starts at index 9, so a request that named its position in this list
    // would differ from the whole frame's.
    std::vector<std::size_t> rowsOneToSix;
    for (std::size_t k = 0; k < clips.size(); ++k)
        if (clips[k].row >= 1 && clips[k].row <= 6) rowsOneToSix.push_back(k);
    const auto among = build(&rowsOneToSix);
    ASSERT_EQ(among.cardInstances.size(), whole.cardInstances.size());
    for (std::size_t i = 0; i < whole.cardInstances.size(); ++i)
        EXPECT_EQ(among.cardInstances[i].originPoints.y, whole.cardInstances[i].originPoints.y);
    EXPECT_EQ(among.laneRequests, whole.laneRequests);
}
