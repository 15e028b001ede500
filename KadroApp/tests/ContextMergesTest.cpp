/*
 * Checks how clip verdicts are evened out by context: clips that belong together vote with their
 * weight, and the winning category is written over the verdicts that differ. The first tests cover
 * the vote itself, the tally and the choice of a winner; the later ones cover the three groupings
 * that use it, by take, by name family within a track and by run of neighbouring clips. The merges
 * return a new verdict map, so the tests compare it with the one passed in. Pinned clips keep
 * their verdict and have no vote.
 */
#include "KadroApp/Classification/ContextResolver.h"

#include "KadroApp/tests/ClassificationFixtures.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>

namespace kadro {
namespace {

using namespace testing;
using Context = ContextResolver::Context;

// The rate can be overridden so that the tally can be tried with rates that give no usable clip
// length.
Context contextOf(const Fixture& f, std::int64_t sampleRate = kRate) { return Context{f.clips, sampleRate}; }

// Speech can win without the larger weight. With 7.0 against 10.0 it has 7 / 17 = 0.41 of the
// total and wins, but with 3.0 against 7.5 it has 0.29 and loses. Two music clips against one
// speech clip also turn the 0.41 case to music. Equal weights are settled by category: music
// before sfx, sfx before video.
TEST(ContextResolver, WeightedWinner) {
    using W = ContextResolver::Weights;
    using C = ContextResolver::Counts;
    struct Case {
        W weights;
        // No value stands for calling without counts at all, which differs from counts that lack
        // one category.
        std::optional<C> counts;
        std::optional<ClipCategory> winner;
    };
    for (const auto& [weights, counts, winner] : {
             Case{{{sfx, 15.0}, {speech, 2.8}}, C{{sfx, 1}, {speech, 1}}, sfx},
             Case{{{speech, 7.0}, {music, 10.0}}, C{{speech, 1}, {music, 1}}, speech},
             Case{{{speech, 7.0}, {music, 10.0}}, C{{speech, 1}, {music, 2}}, music},
             Case{{{speech, 7.0}, {music, 10.0}}, std::nullopt, speech},
             Case{{{speech, 7.0}, {music, 10.0}}, C{{music, 1}}, speech}, // speech count absent: 1
             Case{{{sfx, 5.0}, {music, 5.0}}, C{{sfx, 1}, {music, 1}}, music},
             Case{{{video, 3.0}, {sfx, 3.0}}, std::nullopt, sfx},
             Case{{{speech, 3.0}, {music, 7.5}}, std::nullopt, music}, // 0.29 of the weight
             Case{{}, std::nullopt, std::nullopt},
             Case{{{speech, 0.0}, {music, 0.0}}, std::nullopt, std::nullopt},
         })
        EXPECT_EQ(ContextResolver::weightedWinner(weights, counts ? &*counts : nullptr), winner);
}

TEST(ContextResolver, TallyWeighsVotingClips) {
    Fixture f;
    auto low = f.clip("a", 2.0), high = f.clip("b", 2.0), pinned = f.clip("c", 9.0), other = f.clip("d", 9.0);
    auto missing = EntityID<Clip>{Uuid::random()};
    VerdictMap verdicts{{low, verdict(sfx, -1.0)},
                        {high, verdict(sfx, 3.0)},
                        {pinned, verdict(speech, 1.0, true)},
                        {other, verdict(others, 1.0)},
                        {missing, verdict(music, 1.0)}};
    auto tally = contextOf(f).tally({low, high, high, pinned, other, missing, f.clip("no verdict")}, verdicts);
    // The verdict numbers are held between 0.5 and 2.0: -1.0 counts as 0.5 and 3.0 as 2.0. The
    // clip listed twice votes twice, which gives 2 * 0.5 + 2 * 2 * 2.0 = 9 and a count of 3. The
    // pinned clip, the others clip, the unknown ID and the clip without a verdict add nothing.
    EXPECT_EQ(tally.weights, (ContextResolver::Weights{{sfx, 2 * 0.5 + 2 * 2 * 2.0}}));
    EXPECT_EQ(tally.counts, (ContextResolver::Counts{{sfx, 3}}));
    // A zero or negative rate gives no length to weigh by, so the tally stays empty.
    for (std::int64_t rate : {0, -48000})
        EXPECT_TRUE(contextOf(f, rate).tally({low, high}, verdicts).weights.empty()) << rate;
}

TEST(ContextResolver, TakeMerge) {
    testing::LogCapture log;
    Fixture f;
    auto fx = f.clipOfSamples("fx", 480000), dx = f.clipOfSamples("dx", 192000);
    // One take with two channels. They count as one sound, so both should end in the same
    // category.
    TakeBlocks::Block block{{{fx, {}, 1}, {dx, {}, 2}}};
    // The sfx clip is 2.5 times as long and has the higher number. The other's 0.2 is raised to
    // 0.5, so speech holds 96000 / 576000, about 0.17 of the weight, too little to win.
    const VerdictMap before{{fx, verdict(sfx, 1.0, false, "fx-foley")}, {dx, verdict(speech, 0.2, false, "dx-sync-dialogue")}};
    auto after = ContextResolver::mergingTakes({block}, contextOf(f), before);
    EXPECT_EQ(after.at(fx), before.at(fx));
    // Starting from the old verdict makes the comparison cover the fields a merge must leave
    // alone. The subcategory is cleared because it belonged to the category that was replaced.
    ClipVerdict expected = before.at(dx);
    expected.category = sfx;
    expected.subcategoryID.reset();
    expected.decidedBy = "merge:take";
    EXPECT_EQ(after.at(dx), expected);
    EXPECT_EQ(log.messages("[Classify] "),
              (std::vector<std::string>{"[Classify] take merge unified 1 channel(s) with the rest of their take"}));

    // Pinned clips neither vote nor change; others clips do not vote but follow; a clip without a
    // verdict gains one.
    auto pinnedFirst = ContextResolver::mergingTakes(
        {block}, contextOf(f), {{fx, verdict(sfx)}, {dx, verdict(speech, 3.0, true)}});
    EXPECT_EQ(pinnedFirst.at(dx), verdict(speech, 3.0, true));
    auto follows = ContextResolver::mergingTakes({block}, contextOf(f), {{fx, verdict(sfx)}, {dx, verdict(others)}});
    EXPECT_EQ(follows.at(dx).category, sfx);
    auto gained = ContextResolver::mergingTakes({block}, contextOf(f), {{fx, verdict(music)}});
    EXPECT_EQ(gained.at(dx), (ClipVerdict{music, std::nullopt, 0, false, false, "merge:take", std::nullopt, {}}));
    const VerdictMap unresolved{{fx, verdict(others)}, {dx, verdict(unknown)}};
    // With others and unknown there is no vote to decide by, so the map comes back as it was.
    EXPECT_EQ(ContextResolver::mergingTakes({block}, contextOf(f), unresolved), unresolved);
    // The capture spans the whole test: the first merge, the others clip that followed and the
    // clip that gained a verdict logged one message each. The pinned and the unresolved cases
    // logged none.
    EXPECT_EQ(log.messages("[Classify] ").size(), 3u);
}

TEST(ContextResolver, FamilyMerge) {
    testing::LogCapture log;
    Fixture f;
    // The number, the file extension and letter case do not separate a family, so all four Door
    // clips belong together. The pinned one is the longest at 20; if it voted, music would
    // outweigh the 4 + 4 of sfx.
    auto d1 = f.clip("Door_01.wav", 4), d2 = f.clip("door_02", 4), d3 = f.clip("Door_03", 2), pinned = f.clip("Door_04", 20);
    auto lone = f.clip("Car_01", 1);
    // The clips lie far apart with another name in between, so being neighbours plays no part in
    // this merge.
    f.track("FX 1", {at(d1, 0), at(lone, 100), at(d2, 1000000), at(d3, 2000000), at(pinned, 3000000)});
    VerdictMap verdicts{{d1, verdict(sfx)}, {d2, verdict(sfx)}, {d3, verdict(music)}, {pinned, verdict(music, 1.0, true)},
                        {lone, verdict(speech)}};
    auto after = ContextResolver::mergingFamilies(f.tracks, contextOf(f), verdicts);
    EXPECT_EQ(after.at(d3).category, sfx);
    EXPECT_EQ(after.at(d3).decidedBy, "merge:family");
    EXPECT_EQ(after.at(pinned), verdicts.at(pinned));
    EXPECT_EQ(after.at(lone), verdicts.at(lone));
    EXPECT_EQ(log.messages("[Classify] "),
              (std::vector<std::string>{
                  "[Classify] \"FX 1\": family merge unified 1 clip(s) to their source's weighted majority"}));

    // The same clips on a video track are left alone, so the media type is the one thing changed
    // here.
    f.tracks[0].mediaType = MediaType::video;
    EXPECT_EQ(ContextResolver::mergingFamilies(f.tracks, contextOf(f), verdicts), verdicts);
    // A family of one clip has nothing to adjust to.
    f.tracks[0] = Track{};
    f.tracks[0].clips = {at(d3, 0)};
    EXPECT_EQ(ContextResolver::mergingFamilies(f.tracks, contextOf(f), verdicts), verdicts);
}

TEST(ContextResolver, Runs) {
    Fixture f;
    auto second = f.clip("s", 1), a = f.clipOfSamples("a", 48000), b = f.clip("b", 1), c = f.clip("c", 1);
    auto runsOf = [&](std::vector<PlacedClip> placed) {
        Track t;
        t.clips = std::move(placed);
        return ContextResolver::runs(t, f.clips);
    };
    using Runs = std::vector<std::vector<EntityID<Clip>>>;
    // Clip a ends at 48000, so a start at 50400 leaves a gap of 2400 samples and still joins. One
    // sample more, in the next line, starts a new run. The clips are passed out of order to show
    // that they are sorted first.
    EXPECT_EQ(runsOf({at(b, 50400), at(a, 0)}), (Runs{{a, b}}));
    EXPECT_EQ(runsOf({at(a, 0), at(b, 50401)}), (Runs{{a}, {b}}));
    auto longClip = f.clipOfSamples("long", 480000);
    // The gap is measured from the furthest end so far, not from the previous clip. c starts 2400
    // after the long clip's end at 480000, although the short b lies between them in start order.
    EXPECT_EQ(runsOf({at(longClip, 0), at(b, 100000), at(c, 482400)}), (Runs{{longClip, b, c}}));
    EXPECT_EQ(runsOf({at(b, 10), at(c, 10), at(second, 0)}), (Runs{{second, b, c}})); // equal starts keep their order
    EXPECT_EQ(runsOf({}), Runs{});
    // A placement whose clip is not in the table still forms a run instead of being dropped.
    EXPECT_EQ(runsOf({at(EntityID<Clip>{Uuid::random()}, 5)}).size(), 1u);

    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    auto huge = f.clipOfSamples("huge", max);
    // Start plus length would pass the 64-bit maximum. Held at the maximum, the end lies behind
    // b's start at max - 5, so b joins; a wrapped negative end would split them.
    EXPECT_EQ(runsOf({at(huge, max - 10), at(b, max - 5)}), (Runs{{huge, b}})); // the end saturates
}

TEST(ContextResolver, RunMerge) {
    testing::LogCapture log;
    Fixture f;
    auto a = f.clip("a", 10), b = f.clip("b", 1), c = f.clip("c", 1), gap = f.clip("d", 1);
    // The first three clips follow each other closely and form one run. The clip at 5000000 is far
    // behind them, so it is a run of its own and keeps music.
    f.track("DX", {at(a, 0), at(b, 480000), at(c, 528000), at(gap, 5000000)});
    // The speech clip is 10 long, against 1 * 1.5 = 1.5 for sfx, so speech wins. The unknown clip
    // takes the winner as well, which makes the two changes the log reports.
    VerdictMap verdicts{{a, verdict(speech)}, {b, verdict(unknown)}, {c, verdict(sfx, 1.5)}, {gap, verdict(music)}};
    auto after = ContextResolver::mergingRuns(f.tracks, contextOf(f), verdicts);
    EXPECT_EQ(after.at(b).category, speech);
    EXPECT_EQ(after.at(c).category, speech);
    EXPECT_EQ(after.at(c).decidedBy, "merge:run");
    EXPECT_EQ(after.at(gap), verdicts.at(gap));
    EXPECT_EQ(log.messages("[Classify] "),
              (std::vector<std::string>{"[Classify] \"DX\": run merge unified 2 clip(s) to the weighted majority"}));
}

} // namespace
} // namespace kadro
