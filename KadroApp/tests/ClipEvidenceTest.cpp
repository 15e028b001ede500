/*
 * Feeds weighted evidence for clip categories into a ClipEvidence and checks the verdict it
 * decides on. Weights sum per category. The leading category wins only if its evidence passes a
 * floor and its lead over the runner-up is wide enough; otherwise the verdict is unknown and
 * decidedBy names the test that failed. Discounts and vetoes change that outcome, and the trail
 * keeps one line per accepted entry, in call order.
 */
#include "KadroApp/Classification/ClipEvidence.h"

#include "KadroApp/tests/ClassificationFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace kadro {
namespace {

using namespace testing;

struct Expected {
    ClipCategory category;
    double margin;
    const char* decidedBy;
};

void expectVerdict(const ClipVerdict& v, Expected e) {
    EXPECT_EQ(v.category, e.category);
    EXPECT_DOUBLE_EQ(v.margin, e.margin);
    EXPECT_EQ(v.decidedBy, e.decidedBy);
    EXPECT_FALSE(v.isPinned);
}

TEST(ClipEvidence, DecideFloorMarginAndOrder) {
    struct Add {
        ClipCategory category;
        double weight;
        const char* source;
    };
    struct Case {
        std::vector<Add> adds;
        Expected expected;
    };
    // The floor lies above 1.0, and a lead of 0.5 is just enough. A negative rival counts as zero,
    // so 2.0 against -0.7 leads by 2.0, not 2.7. Of equal contributions the first is named. In the
    // last row the sum is -0.5, yet the 2.0 added before still meets the floor, hence
    // "low-margin".
    for (const auto& [adds, expected] : {
             Case{{}, {unknown, 0, "no-evidence"}},
             Case{{{speech, 1.0, "prior:track-name"}}, {unknown, 1.0, "low-evidence"}},
             Case{{{speech, 1.1, "prior:a"}}, {speech, 1.1, "prior:a"}},
             Case{{{speech, 1.5, "prior:clip-name"}}, {speech, 1.5, "prior:clip-name"}},
             Case{{{speech, 2.0, "a"}, {music, 1.6, "b"}}, {unknown, 0.4, "low-margin"}},
             Case{{{speech, 2.0, "a"}, {music, 1.5, "b"}}, {speech, 0.5, "a"}},
             Case{{{speech, 2.0, "a"}, {music, -0.7, "b"}}, {speech, 2.0, "a"}},
             Case{{{music, 1.5, "m"}, {sfx, 1.5, "s"}}, {unknown, 0, "low-margin"}},
             Case{{{music, 1.0, "weak"}, {music, 1.0, "other"}}, {music, 2.0, "weak"}},
             Case{{{sfx, 2.0, "s"}, {sfx, -2.5, "rule"}}, {unknown, -0.5, "low-margin"}},
         }) {
        ClipEvidence e;
        for (const auto& a : adds) e.add(a.category, a.weight, a.source);
        expectVerdict(e.decide(std::nullopt), expected);
    }
}

TEST(ClipEvidence, TrailsSubcategoriesAndFloor) {
    ClipEvidence e;
    e.add(speech, 0, "ignored");
    e.add(speech, std::numeric_limits<double>::quiet_NaN(), "not a number");
    e.add(speech, 2.0, "prior:engine-name", "dx-sync-dialogue");
    e.add(speech, 2.5, "ml:speech:0.90", "dx-studio-speech", true);
    e.add(music, 5.0, "hint", std::nullopt, false, false); // counts in scores, not towards the floor
    EXPECT_EQ(e.trail(), (std::vector<std::string>{"prior:engine-name +2.0 speech", "ml:speech:0.90 +2.5 speech",
                                                   "hint +5.0 music"}));
    // Music leads by 5.0 - 4.5 = 0.5, wide enough, but its only evidence does not count towards
    // the floor.
    auto v = e.decide(0.9);
    expectVerdict(v, {unknown, 0.5, "low-evidence"});

    ClipEvidence f;
    f.add(speech, 2.0, "prior:engine-name", "dx-sync-dialogue");
    f.add(speech, 2.5, "ml:speech:0.90", "dx-studio-speech", true);
    v = f.decide(0.9);
    // The largest single contribution, 2.5 against 2.0, supplies both the deciding source and the
    // subcategory.
    expectVerdict(v, {speech, 4.5, "ml:speech:0.90"});
    EXPECT_EQ(v.subcategoryID, "dx-studio-speech");
    EXPECT_EQ(v.mlConfidence, 0.9);
}

TEST(ClipEvidence, DiscountTakesOnlyAudioEvidence) {
    ClipEvidence e;
    e.add(music, 0.4, "ml:music:0.70", std::nullopt, true);
    e.add(music, 1.0, "prior:track-name");
    // Only 0.4 of the music score came from audio, so a discount of 1.0 is cut to 0.4 and marked
    // as capped; the track name's 1.0 stays.
    EXPECT_DOUBLE_EQ(e.discountAudio(music, 1.0, "rule:short-music"), 0.4);
    EXPECT_EQ(e.trail().back(), "rule:short-music:capped -0.4 music");
    EXPECT_DOUBLE_EQ(e.audio().at(music), 0);
    EXPECT_DOUBLE_EQ(e.gross().at(music), 1.4);
    EXPECT_DOUBLE_EQ(e.scores().at(music), 1.0);
    // Discounts that take nothing return 0 and leave no trail line, so the trail stays at two adds
    // and one discount.
    EXPECT_DOUBLE_EQ(e.discountAudio(music, 1.0, "again"), 0);
    EXPECT_DOUBLE_EQ(e.discountAudio(sfx, 1.0, "none"), 0);
    EXPECT_DOUBLE_EQ(e.discountAudio(music, -1.0, "negative"), 0);
    EXPECT_EQ(e.trail().size(), 3u);

    ClipEvidence g;
    g.add(speech, 2.5, "ml:speech:0.95", std::nullopt, true);
    EXPECT_DOUBLE_EQ(g.discountAudio(speech, 2.0, "rule:tiny-speech"), 2.0);
    EXPECT_EQ(g.trail().back(), "rule:tiny-speech -2.0 speech");
}

TEST(ClipEvidence, VetoDecidesWhateverTheScores) {
    ClipEvidence e;
    e.add(sfx, 1.5, "prior:clip-name", "fx-foley");
    e.veto(music, "first");
    e.veto(sfx, "metadata:ztrk");
    e.add(speech, 9.0, "prior:engine-name", "dx-sync-dialogue");
    auto v = e.decide(std::nullopt);
    // The later veto replaces the earlier one, and speech's 9.0 cannot outweigh it; the
    // subcategory comes from the evidence already given for sfx.
    expectVerdict(v, {sfx, 99.0, "metadata:ztrk"});
    EXPECT_TRUE(v.isAbsolute);
    EXPECT_EQ(v.subcategoryID, "fx-foley");
    EXPECT_EQ(v.trail[1], "first ABSOLUTE music");
}

} // namespace
} // namespace kadro
