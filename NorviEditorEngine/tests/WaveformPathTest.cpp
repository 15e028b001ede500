/*
 * Checks the waveform helpers against small inputs whose results can be worked out by hand. A
 * synthetic pyramid with a known value in each bin goes through column lookup, RMS bands and peak
 * search, and outlines are flattened to plain points for comparison. Further tests cover the
 * choice of backend, the coarse tile sizes and the memory layout of the overlay records. The tests
 * share two helpers and no state, so they can run in any order.
 */
#include "NorviEditorEngine/Models/Waveform/WaveformRenderingBackend.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformCardInstance.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformColdFallbackPolicy.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformColumn.h"
#include "NorviEditorEngine/Views/Waveform/WaveformPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace norvi::editor;

namespace {

// Keeps the coordinates of each path element and drops its type, so a move and a line to the same
// place compare equal.
std::vector<QPointF> points(const QPainterPath& path) {
    std::vector<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i) out.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    return out;
}

// Base bins of 100 samples: bin i spans -(i+1)/100 ... (i+1)/100, RMS (i+1)/200.
PeakPyramid ramp(std::size_t bins, bool rms = true) {
    // Without RMS the third vector stays empty, which the band tests use as a pyramid that has no
    // RMS at all.
    std::vector<float> mins, maxs, r;
    for (std::size_t i = 0; i < bins; ++i) {
        mins.push_back(-float(i + 1) / 100), maxs.push_back(float(i + 1) / 100);
        if (rms) r.push_back(float(i + 1) / 200);
    }
    return PeakPyramid(mins, maxs, r, 100);
}

} // namespace

TEST(WaveformPath, OutlineRunsAlongTheMaximaAndBackAlongTheMinima) {
    // A value v lands at y = (1 - v) * 50 in this lane of height 100, so 0.5 gives 25 and -1 gives
    // 100. Columns are one unit apart from x = 10.
    const auto path = WaveformPath::path({{-0.5f, 0.5f}, {-1, 1}, {0, 0}}, 10, 100, 1);
    // The turn at the last column repeats (12, 50); the path keeps that point once.
    const std::vector<QPointF> expected{{10, 25}, {11, 0}, {12, 50}, {11, 100}, {10, 75}};
    auto got = points(path);
    ASSERT_GE(got.size(), expected.size());
    got.resize(expected.size()); // closing adds a line back to the start
    EXPECT_EQ(got, expected);

    // The last argument scales the peaks: 0.8 * 2 = 1.6 is held at 1, which puts the top at y 0
    // and the bottom at 100.
    EXPECT_EQ(points(WaveformPath::path({{-0.8f, 0.8f}}, 0, 100, 2)), (std::vector<QPointF>{{0, 0}, {0, 100}, {0, 0}}))
        << "clamped to the lane; one peak gives top and bottom at one x, closed";
    EXPECT_TRUE(WaveformPath::path({}, 0, 100, 1).isEmpty());
}

TEST(WaveformPath, ColumnsFromTheLevelOfTheZoom) {
    const PeakPyramid p = ramp(10);
    EXPECT_EQ(WaveformPath::columns(p, 100, 0, 3), (std::vector<WaveformPeak>{{-0.01f, 0.01f}, {-0.02f, 0.02f}, {-0.03f, 0.03f}}));
    EXPECT_EQ(WaveformPath::columns(p, 50, 0, 4), (std::vector<WaveformPeak>{{-0.01f, 0.01f}, {-0.01f, 0.01f}, {-0.02f, 0.02f}, {-0.02f, 0.02f}}))
        << "each column covers at least one bin";
    // Column 1 covers samples 300 to 600. Bin 2 of level 1 joins base bins 4 and 5, so its peak is
    // 0.06.
    EXPECT_EQ(WaveformPath::columns(p, 300, 0, 2), (std::vector<WaveformPeak>{{-0.02f, 0.02f}, {-0.06f, 0.06f}}))
        << "level 1 (bins of 200): column 0 reads its bin 0, column 1 its bins 1 and 2";
    EXPECT_EQ(WaveformPath::columns(p, 100, 8, 5).size(), 2u) << "fewer columns near the end";
    EXPECT_TRUE(WaveformPath::columns(p, 100, 10, 5).empty());
    EXPECT_TRUE(WaveformPath::columns(p, 100, 0, 0).empty());
    EXPECT_TRUE(WaveformPath::columns(PeakPyramid(), 100, 0, 5).empty());

    const auto band = WaveformPath::rmsBand(p, 200, 0, 2);
    ASSERT_EQ(band.size(), 2u);
    // RMS bins combine through the mean of their squares: 0.005 and 0.01 give about 0.0079, not
    // the plain average 0.0075.
    EXPECT_NEAR(band[0].max, std::sqrt((0.005 * 0.005 + 0.01 * 0.01) / 2), 1e-6);
    EXPECT_EQ(band[0].min, -band[0].max);
    EXPECT_EQ(WaveformPath::rmsColumns(p, 200, 0, 2)[1], band[1].max);
    EXPECT_TRUE(WaveformPath::rmsBand(ramp(10, false), 100, 0, 5).empty());
    EXPECT_TRUE(WaveformPath::rmsColumns(ramp(10, false), 100, 0, 5).empty());
}

TEST(WaveformPath, PeakAmplitudes) {
    const PeakPyramid p({-0.9f, -0.1f, -0.2f}, {0.3f, 0.4f, 0.6f}, {}, 100);
    EXPECT_FLOAT_EQ(WaveformPath::peakAmplitude(p), 0.9f);
    // Start 100 and length 200 select bins 1 and 2, so the 0.9 of bin 0 must not show up.
    EXPECT_FLOAT_EQ(WaveformPath::peakAmplitude(p, 100, 200), 0.6f);
    EXPECT_EQ(WaveformPath::peakAmplitude(p, 100, 0), 0);
    EXPECT_EQ(WaveformPath::peakAmplitude(p, 5000, 10), 0);
    EXPECT_FLOAT_EQ(WaveformPath::peakAmplitude(p, 150, std::numeric_limits<std::int64_t>::max()), 0.6f) << "end saturates";
    EXPECT_EQ(WaveformPath::peakAmplitude(PeakPyramid()), 0);
    EXPECT_EQ(WaveformPath::peakAmplitude(PeakPyramid({}, {}, {}, 100)), 0);
}

TEST(WaveformRenderingBackend, EnvironmentOverridesTheRequest) {
    using R = waveform_backend::Resolved;
    using B = WaveformRenderingBackend;
    struct Case {
        std::optional<std::string> env;
        B requested;
        bool metal;
        R expected;
    };
    // The variable is matched without regard to case and beats the request, but "metal" still
    // needs a device that has Metal. Unrecognised words such as "shapes" and "gpu" leave the
    // request in force.
    const std::vector<Case> cases{
        {std::nullopt, B::automatic, true, R::metal},      {std::nullopt, B::metal, true, R::metal},
        {std::nullopt, B::automatic, false, R::shapeLayers}, {std::nullopt, B::metal, false, R::shapeLayers},
        {std::nullopt, B::shapeLayers, true, R::shapeLayers}, {"metal", B::shapeLayers, true, R::metal},
        {"METAL", B::automatic, false, R::shapeLayers},   {"Metal", B::shapeLayers, true, R::metal},
        {"shape", B::metal, true, R::shapeLayers},        {"Shape", B::automatic, true, R::shapeLayers},
        {"shapes", B::metal, true, R::metal},             {"shapelayers", B::shapeLayers, true, R::shapeLayers},
        {"gpu", B::automatic, true, R::metal},            {"", B::metal, false, R::shapeLayers},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> env{{"HOME", "/tmp"}};
        if (c.env) env["NORVIEDITOR_WAVEFORM_BACKEND"] = *c.env;
        EXPECT_EQ(waveform_backend::resolve(c.requested, c.metal, env), c.expected)
            << (c.env ? *c.env : "absent") << " " << int(c.requested) << " " << c.metal;
    }
}

TEST(WaveformColdFallbackPolicy, CoarseTiles) {
    using Tile = WaveformColdFallbackPolicy::CoarseTile;
    EXPECT_EQ(WaveformColdFallbackPolicy::coarseTile(0, 50, 100), (Tile{100, 0, 50, 1}));
    // The factor doubles until fewer than 64 columns remain. At 8 the range is columns 12 to 138,
    // still 126. At 16 the start rounds down to 6 and the end up to 69, which leaves 63.
    EXPECT_EQ(WaveformColdFallbackPolicy::coarseTile(100, 1100, 100), (Tile{1600, 6, 63, 16}));
    EXPECT_EQ(WaveformColdFallbackPolicy::coarseTile(0, 64, 10), (Tile{20, 0, 32, 2})) << "64 columns already halve";
    EXPECT_FALSE(WaveformColdFallbackPolicy::coarseTile(10, 10, 100));
    EXPECT_FALSE(WaveformColdFallbackPolicy::coarseTile(-1, 10, 100));
    EXPECT_FALSE(WaveformColdFallbackPolicy::coarseTile(0, 10, 0));
    EXPECT_FALSE(WaveformColdFallbackPolicy::coarseTile(0, 10, std::nan("")));
    const auto huge = WaveformColdFallbackPolicy::coarseTile(0, std::int64_t(1) << 40, 1);
    EXPECT_FALSE(huge) << "more than 64 columns even at the largest factor";
}

TEST(WaveformOverlayRecords, LayoutAsTheRasterReadsIt) {
    WaveformCardInstance cards[3];
    // That is 48 bytes a card with no padding between array elements.
    EXPECT_EQ(sizeof cards, 144u);
    const WaveformColumn column{-0.5f, 0.25f, 0.1f};
    float xyz[3];
    std::memcpy(xyz, &column, sizeof xyz);
    EXPECT_EQ(xyz[0], -0.5f);
    EXPECT_EQ(xyz[1], 0.25f);
    EXPECT_EQ(xyz[2], 0.1f);
    // Peaks compare as floats and not as bytes, so a NaN peak differs even from itself.
    const WaveformPeak nan{NAN, 0};
    EXPECT_FALSE(nan == nan);
    EXPECT_EQ((WaveformPeak{-1, 1}), (WaveformPeak{-1, 1}));
}
