/*
 * Checks a pyramid of waveform summaries and the builder that fills it from streamed samples.
 * Appended samples close fixed-size base bins of minimum, maximum and optional RMS; what is left
 * over waits in the builder until makePyramid turns it into a short last bin. Coarser levels merge
 * neighbouring bins in pairs, and range queries combine bins from several levels. Hand-worked rows
 * cover the edges, and seeded random data is compared with a plain scan.
 */
#include "NorviEditorEngine/Models/Waveform/PeakPyramid.h"
#include "NorviEditorEngine/Core/Audio/VDSPPyramidBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>
#include <random>

using namespace norvi::editor;

namespace {

// Values grow with the index, so a merged bin's peak is that of its last base bin and shows which
// bins went in. Bin 0 is (-0.01, 0.02) and bin 4 is (-0.05, 0.10).
PeakPyramid baseOf(std::int64_t bins, std::int64_t binSize = 256, bool rms = true) {
    std::vector<float> mins, maxs, r;
    for (std::int64_t i = 0; i < bins; ++i) {
        mins.push_back(-float(i + 1) / 100);
        maxs.push_back(float(i + 1) / 50);
        if (rms) r.push_back(float(i + 1) / 200);
    }
    return PeakPyramid(mins, maxs, r, binSize);
}

std::vector<std::int64_t> binCounts(const PeakPyramid& p) {
    std::vector<std::int64_t> out;
    for (std::int64_t k = 0; k < p.levelCount(); ++k) out.push_back(p.binCount(k));
    return out;
}

} // namespace

// The worked examples of pyramids, one row each.
TEST(PeakPyramid, WorkedExamples) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<const char*, std::function<void()>>> examples{
        {"levels halve up to one bin",
         [] {
             // A level of n bins is followed by one of (n + 1) / 2, so 9 gives 5, 3, 2, 1, while
             // the bin size doubles. Zero bins still give one empty level.
             for (const auto& [bins, counts] : std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>>{
                      {0, {0}}, {1, {1}}, {2, {2, 1}}, {5, {5, 3, 2, 1}}, {8, {8, 4, 2, 1}}, {9, {9, 5, 3, 2, 1}}}) {
                 const PeakPyramid p = baseOf(bins);
                 EXPECT_EQ(binCounts(p), counts) << bins << " bins";
                 for (std::int64_t k = 0; k < p.levelCount(); ++k) EXPECT_EQ(p.binSize(k), 256 << k);
             }
         }},
        {"five bins: an odd last bin is carried up unchanged",
         [] {
             const PeakPyramid five = baseOf(5);
             EXPECT_EQ(five.peak(1, 2), five.peak(0, 4));
             EXPECT_EQ(five.rms(1, 2), five.rms(0, 4));
             // Base bins 0 and 1 merge to the values of bin 1, and the single top bin carries
             // those of bin 4.
             EXPECT_EQ(five.peak(1, 0), (WaveformPeak{-0.02f, 0.04f}));
             EXPECT_EQ(five.peak(3, 0), (WaveformPeak{-0.05f, 0.10f}));
         }},
        {"RMS 3 and 4 combine to the root of 12.5",
         [] {
             // RMS values combine through their mean square: (9 + 16) / 2 = 12.5. Averaging 3 and
             // 4 would give 3.5.
             const PeakPyramid p({-1, -1}, {1, 1}, {3, 4}, 256);
             EXPECT_NEAR(p.rms(1, 0), std::sqrt(12.5f), 1e-6);
             EXPECT_NEAR(p.rms(1, 0), 3.5355f, 1e-4);
         }},
        {"without RMS no level has any",
         [] {
             const PeakPyramid p = baseOf(5, 256, false);
             EXPECT_FALSE(p.hasRMS());
             for (const auto& level : p.levels()) EXPECT_TRUE(level.rms.empty());
             EXPECT_TRUE(baseOf(5).hasRMS());
         }},
        {"no samples: one empty level that answers nothing",
         [] {
             const PeakPyramid empty = baseOf(0);
             EXPECT_EQ(empty.levelCount(), 1);
             EXPECT_FALSE(empty.hasRMS());
             EXPECT_EQ(empty.level(10000), 0);
             EXPECT_FALSE(empty.peakInSampleRange(0, 1000));
             EXPECT_FALSE(PeakPyramid().peakInSampleRange(0, 1000));
             EXPECT_EQ(PeakPyramid().level(1e9), 0);
         }},
        {"600 then 200 samples into bins of 256",
         [] {
             // 600 samples are two bins of 256 and 88 left over. The next 200 first complete that
             // bin with 168, leaving 32.
             VDSPPyramidBuilder builder(256, false);
             builder.append(std::vector<float>(600, 0.1f));
             EXPECT_EQ(builder.remainderCount(), 88u);
             std::vector<float> more(200, 0.2f);
             more.back() = 0.9f;
             builder.append(more);
             EXPECT_EQ(builder.remainderCount(), 32u);
             const PeakPyramid p = builder.makePyramid();
             EXPECT_EQ(p.binCount(0), 4);
             EXPECT_EQ(p.peak(0, 2), (WaveformPeak{0.1f, 0.2f})) << "88 old and 168 new samples";
             EXPECT_EQ(p.peak(0, 3), (WaveformPeak{0.2f, 0.9f})) << "the last 32 samples";
         }},
        {"level for samples per pixel",
         [inf] {
             // The level is the coarsest whose bins, 256 * 2^k samples, still fit in one pixel:
             // 1023 stays at 1 and 1024 reaches 2. Huge values stop at the top level, while NaN,
             // negatives and anything below 256 take level 0.
             const PeakPyramid p = baseOf(64); // levels 0 ... 6
             for (const auto& [spp, level] : std::vector<std::pair<double, std::int64_t>>{
                      {200, 0}, {256, 0}, {511, 0}, {512, 1}, {1023, 1}, {1024, 2}, {1e12, 6}, {inf, 6},
                      {std::nan(""), 0}, {-inf, 0}, {-5, 0}})
                 EXPECT_EQ(p.level(spp), level) << spp;
         }},
        {"range peaks over 10 bins of 256",
         [] {
             const PeakPyramid p = baseOf(10);
             EXPECT_EQ(p.peakInSampleRange(0, 1), p.peak(0, 0));
             // The range is cut to the samples that exist, and a bin it touches counts in full: 0
             // ..< 300 reads bins 0 and 1. Ranges that start at 2560, the end of the data, or stop
             // at 0 have no peak.
             EXPECT_EQ(p.peakInSampleRange(-100, 300), (WaveformPeak{-0.02f, 0.04f}));
             EXPECT_FALSE(p.peakInSampleRange(2560, 3000));
             EXPECT_FALSE(p.peakInSampleRange(500, 500));
             EXPECT_FALSE(p.peakInSampleRange(-300, 0));
             // Rounding this upper bound up to a whole bin must not overflow. Bin 9, the last,
             // gives the result.
             EXPECT_EQ(p.peakInSampleRange(0, std::numeric_limits<std::int64_t>::max()), (WaveformPeak{-0.10f, 0.20f}));
         }},
        {"256 ..< 2560 reads base bin 1, level-1 bin 1, level-2 bin 1 and level-1 bin 4",
         [] {
             // Every bin is (-100, 100) except the ones the range should read, so a bin read by mistake shows.
             std::vector<Level> levels;
             for (std::int64_t k = 0, n = 10; k < 5; ++k, n = (n + 1) / 2)
                 levels.push_back({std::vector<float>(std::size_t(n), -100), std::vector<float>(std::size_t(n), 100), {}, 256 << k});
             const auto mark = [&](std::size_t level, std::size_t bin, float v) {
                 levels[level].mins[bin] = -v;
                 levels[level].maxs[bin] = v;
             };
             // Base bins 1 to 9 split into bin 1, bins 2 and 3, bins 4 to 7, and bins 8 and 9. The
             // largest mark wins, and a stray bin would give 100.
             mark(0, 1, 1), mark(1, 1, 2), mark(2, 1, 3), mark(1, 4, 4);
             EXPECT_EQ(PeakPyramid(levels).peakInSampleRange(256, 2560), (WaveformPeak{-4, 4}));
         }},
    };
    for (const auto& [name, check] : examples) {
        SCOPED_TRACE(name);
        check();
    }
}

TEST(PeakPyramid, RangePeaksEqualAPlainScan) {
    // A fixed seed keeps a failure repeatable.
    std::mt19937 random(39);
    std::uniform_real_distribution<float> value(-1, 1);
    for (std::int64_t bins : {1, 7, 64, 1000, 1023}) {
        std::vector<float> mins, maxs;
        for (std::int64_t i = 0; i < bins; ++i) {
            const float a = value(random), b = value(random);
            mins.push_back(std::min(a, b));
            maxs.push_back(std::max(a, b));
        }
        const std::int64_t b = 100;
        const PeakPyramid p(mins, maxs, {}, b);
        std::uniform_int_distribution<std::int64_t> sample(-200, bins * b + 200);
        for (int trial = 0; trial < 500; ++trial) {
            std::int64_t lower = sample(random), upper = sample(random);
            if (lower > upper) std::swap(lower, upper);
            const auto got = p.peakInSampleRange(lower, upper);
            // The start is rounded down to a bin and the end up, so 150 ..< 250 covers bins 1 and
            // 2.
            const std::int64_t s = std::max<std::int64_t>(0, lower) / b;
            const std::int64_t e = std::min<std::int64_t>(bins, (upper + b - 1) / b);
            if (lower >= upper || upper < 1 || s >= e) {
                EXPECT_FALSE(got) << lower << " ..< " << upper;
                continue;
            }
            ASSERT_TRUE(got) << lower << " ..< " << upper;
            EXPECT_EQ(got->min, *std::min_element(mins.begin() + s, mins.begin() + e));
            EXPECT_EQ(got->max, *std::max_element(maxs.begin() + s, maxs.begin() + e));
        }
    }
}

TEST(PeakPyramid, EqualityAndHashTreatSignedZerosAlike) {
    const PeakPyramid a({-0.0f}, {0.0f}, {}, 256), b({0.0f}, {-0.0f}, {}, 256);
    EXPECT_EQ(a, b);
    // Values that compare equal must hash equally, or a hash lookup would miss them.
    EXPECT_EQ(std::hash<PeakPyramid>{}(a), std::hash<PeakPyramid>{}(b));
    EXPECT_NE(baseOf(5), baseOf(6));
    EXPECT_NE(baseOf(5, 256), baseOf(5, 512));
    const PeakPyramid copy = a;
    // A copy shares the data, while b is equal but holds its own, so equality cannot rest on
    // identity alone.
    EXPECT_TRUE(copy.sharesStorageWith(a));
    EXPECT_FALSE(b.sharesStorageWith(a));
}

TEST(VDSPPyramidBuilder, StreamsBinsAndKeepsTheShortTail) {
    VDSPPyramidBuilder builder(256, true);
    std::vector<float> samples(800);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(float(i) * 0.05f) * 0.5f;
    builder.append(std::span<const float>(samples).first(600));
    EXPECT_EQ(builder.remainderCount(), 88u);
    builder.append(std::span<const float>(samples).subspan(600, 200));
    EXPECT_EQ(builder.remainderCount(), 32u);
    // An empty append must leave the waiting 32 samples as they are.
    builder.append({});
    const PeakPyramid p = builder.makePyramid();
    ASSERT_EQ(p.binCount(0), 4);
    for (std::size_t bin = 0; bin < 4; ++bin) {
        const auto first = samples.begin() + std::ptrdiff_t(bin * 256);
        // The last bin ends at sample 800, so its RMS divides by 32. Dividing by 256 would make
        // the tail look too quiet.
        const auto last = bin == 3 ? samples.end() : first + 256;
        EXPECT_EQ(p.peak(0, std::int64_t(bin)).min, *std::min_element(first, last));
        EXPECT_EQ(p.peak(0, std::int64_t(bin)).max, *std::max_element(first, last));
        double squares = 0;
        for (auto it = first; it != last; ++it) squares += double(*it) * *it;
        EXPECT_NEAR(p.rms(0, std::int64_t(bin)), std::sqrt(squares / double(last - first)), 1e-6);
    }
    EXPECT_EQ(builder.makePyramid(), p) << "a second call returns the same pyramid";
}

TEST(VDSPPyramidBuilder, ChunkingDoesNotChangeThePyramid) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1, 1);
    std::vector<float> samples(10000);
    for (float& s : samples) s = value(random);
    VDSPPyramidBuilder whole(100, true), pieces(100, true);
    whole.append(samples);
    // Sizes from 0 to 333 against bins of 100 mix empty appends with ones that stay inside a bin
    // or close several.
    std::uniform_int_distribution<std::size_t> chunk(0, 333);
    for (std::size_t at = 0; at < samples.size();) {
        const std::size_t n = std::min(chunk(random), samples.size() - at);
        pieces.append(std::span<const float>(samples).subspan(at, n));
        at += n;
    }
    // No tolerance is given, so the RMS sums must not depend on where the chunks were cut.
    EXPECT_EQ(pieces.makePyramid(), whole.makePyramid());
}

TEST(VDSPPyramidBuilder, RefusesABinSizeBelowOne) {
    EXPECT_THROW(VDSPPyramidBuilder(0, true), std::invalid_argument);
    EXPECT_THROW(VDSPPyramidBuilder(-4, false), std::invalid_argument);
    // One is the smallest size allowed; a bin then holds a single sample.
    VDSPPyramidBuilder noRMS(1, false);
    noRMS.append(std::vector<float>{0.5f, -0.25f});
    EXPECT_FALSE(noRMS.makePyramid().hasRMS());
}
