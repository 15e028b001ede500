// Multi-AAF import planning: the job's name pool, shared merged names, per-entry plans, and the timecode
// arithmetic of the import (drop-frame counting at 30 and 60, label-clock to real samples).
#include "KadroApp/Pipeline/MultiAAF/MultiAAFImportPlanner.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFTimecode.h"
#include "KadroApp/tests/MultiAAFFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace kadro {
namespace {

using testing::entryWith;
using TrackNames = std::vector<std::string>;

// A taken name gets a number appended, and the number is never read out of the request: asking for
// a taken "Dialog.1" gives "Dialog.1.1", not "Dialog.2". Numbers already taken are skipped, and
// names handed out count as taken too, so after "FX" twice a request for "FX.1" must move on. Case
// matters: "dialog" is free beside "Dialog".
TEST(MultiAAFNamePoolTest, CountersBelongToTheRequestedName) {
    struct Case {
        std::set<std::string> seeded;
        TrackNames requests;
        TrackNames handedOut;
    };
    for (const auto& c :
         {Case{{"Dialog"}, {"Dialog", "Dialog", "dialog"}, {"Dialog.1", "Dialog.2", "dialog"}},
          Case{{"Dialog", "Dialog.1"}, {"Dialog", "Dialog"}, {"Dialog.2", "Dialog.3"}},
          Case{{"Dialog.1"}, {"Dialog.1"}, {"Dialog.1.1"}},
          Case{{}, {"FX", "FX", "FX.1"}, {"FX", "FX.1", "FX.1.1"}}}) {
        MultiAAFNamePool pool{c.seeded, {}};
        TrackNames out;
        // The requests of a case go through one pool in order, as each answer depends on the names
        // given before it.
        for (const auto& r : c.requests)
            out.push_back(pool.uniquify(r));
        EXPECT_EQ(out, c.handedOut);
    }
}

// Entry A puts two tracks on "DX", but that is one entry, so the name isn't shared. "FX" is used
// by both A and B and is.
TEST(MultiAAFImportPlannerTest, SharedNamesNeedTwoEntries) {
    const auto a = entryWith("A", {"x", "y"}, {{"x", "DX"}, {"y", "DX"}, {"x", "FX"}});
    const auto b = entryWith("B", {"z"}, {{"z", "FX"}});
    EXPECT_EQ(MultiAAFImportPlanner::sharedMergedTrackNames({a}), std::set<std::string>{});
    EXPECT_EQ(MultiAAFImportPlanner::sharedMergedTrackNames({a, b}), std::set<std::string>{"FX"});
}

// Renames are keyed by raw track index, import names by original track name. An original track
// that keeps its name, such as "Boom", appears among the import names but not among the renames.
TEST(MultiAAFImportPlannerTest, PlansImportNamesAndRenames) {
    struct Case {
        const char* title;
        MultiAAFManifestEntry entry;
        std::set<std::string> seeded, shared;
        std::map<std::int64_t, std::string> renames;
        std::map<std::string, std::string> importNames;
    };
    // Only "Dial" keeps a raw index here, which is what makes a track original for the plan: the
    // other two get no import name. "FX.2" is still listed as a rename to itself, while "FX 2" is
    // not.
    auto unoriginal = entryWith("E", {"Dial", "FX.2", "FX 2"}, {{"Dial", "DX"}});
    unoriginal.rawIndexByOriginalTrack = {{"Dial", 0}};
    // In the shared case no track may take "DX". "Dial" is seeded and becomes "Dial.1", while
    // "Boom" is free and stays. In the last case "b" is raw track 0 and so takes "M", though "a"
    // sorts first.
    const std::vector<Case> cases{
        {"first track of a merged name takes it, the second its own pool name",
         entryWith("E", {"Dial", "Boom"}, {{"Dial", "DX"}, {"Boom", "DX"}}),
         {},
         {},
         {{0, "DX"}},
         {{"Dial", "DX"}, {"Boom", "Boom"}}},
        {"a shared merged name: every track under its own unique name",
         entryWith("E", {"Dial", "Boom"}, {{"Dial", "DX"}, {"Boom", "DX"}}),
         {"Dial"},
         {"DX"},
         {{0, "Dial.1"}},
         {{"Dial", "Dial.1"}, {"Boom", "Boom"}}},
        {"raw tracks without an original keep a numbered name in the renames",
         unoriginal,
         {},
         {},
         {{0, "DX"}, {1, "FX.2"}},
         {{"Dial", "DX"}}},
        {"an unplaced original track gets a pool name",
         entryWith("E", {"Room"}),
         {"Room"},
         {},
         {{0, "Room.1"}},
         {{"Room", "Room.1"}}},
        {"raw order decides, not name order",
         entryWith("E", {"b", "a"}, {{"a", "M"}, {"b", "M"}}),
         {},
         {},
         {{0, "M"}},
         {{"b", "M"}, {"a", "a"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        MultiAAFNamePool pool{c.seeded, {}};
        const auto plan = MultiAAFImportPlanner::plan(c.entry, pool, c.shared);
        EXPECT_EQ(plan.trackRenames, c.renames);
        EXPECT_EQ(plan.importNameByOriginalTrack, c.importNames);
    }
}

// Both entries place tracks on "DX", so every track keeps to a name of its own. "Dial 2" is simply
// another free name, not a numbered "Dial".
TEST(MultiAAFImportPlannerTest, OnePoolKeepsNamesUniqueAcrossEntries) {
    const auto a = entryWith("A", {"Dial", "Dial 2"}, {{"Dial", "DX"}, {"Dial 2", "DX"}});
    const auto b = entryWith("B", {"Dial"}, {{"Dial", "DX"}});
    const auto shared = MultiAAFImportPlanner::sharedMergedTrackNames({a, b});
    MultiAAFNamePool pool{{"DX"}, {}};
    // A has to be planned before B with the same pool: A takes "Dial", which leaves "Dial.1" for
    // B. Reversed, or with a pool each, the expected names would not hold.
    const auto planA = MultiAAFImportPlanner::plan(a, pool, shared);
    const auto planB = MultiAAFImportPlanner::plan(b, pool, shared);
    EXPECT_EQ(planA.importNameByOriginalTrack,
              (std::map<std::string, std::string>{{"Dial", "Dial"}, {"Dial 2", "Dial 2"}}));
    EXPECT_EQ(planB.importNameByOriginalTrack, (std::map<std::string, std::string>{{"Dial", "Dial.1"}}));
    EXPECT_EQ(planB.trackRenames, (std::map<std::int64_t, std::string>{{0, "Dial.1"}}));
}

// Drop frame skips labels at the start of each minute except every tenth: 2 at 30, 4 at 60, 8 at
// 120. One hour at 30 is therefore 108000 - 2 x 54 = 107892. At 24 and 25 the drop flag has no
// effect. A frame field beyond the rate is simply added, so frame 31 at 30 gives 31.
TEST(MultiAAFTimecodeTest, FrameIndexes) {
    struct Case {
        TimecodeLabel label;
        std::int64_t numbering;
        bool drop;
        std::int64_t frames;
    };
    for (const auto& c : {Case{{1, 0, 0, 0}, 30, true, 107892}, Case{{0, 10, 0, 0}, 30, true, 17982},
                          Case{{0, 1, 0, 2}, 30, true, 1800}, Case{{1, 0, 0, 0}, 60, true, 215784},
                          Case{{1, 0, 0, 0}, 30, false, 108000}, Case{{1, 0, 0, 0}, 25, true, 90000},
                          Case{{0, 0, 0, 31}, 30, false, 31},
                          // Drop frame at every multiple of 30, as the other timecode labels count it.
                          Case{{0, 1, 0, 8}, 120, true, 7200}, Case{{1, 0, 0, 0}, 120, true, 431568},
                          Case{{0, 1, 0, 8}, 120, false, 7208}, Case{{1, 0, 0, 0}, 24, true, 86400}}) {
        EXPECT_EQ(MultiAAFTimecode::frameIndex(c.label, c.numbering, c.drop), c.frames)
            << c.label.formatted() << " @" << c.numbering << (c.drop ? " DF" : "");
    }
}

// The inverse of frameIndex, tested on both sides of a skip: frame 1799 is 00:00:59;29 and frame
// 1800 is 00:01:00;02. The hours run on past a day, as 2589408 = 24 x 107892 gives hour 24, and a
// rate without drop frame, such as 25, gets its plain label.
TEST(MultiAAFTimecodeTest, DropFrameLabelsInvertFrameIndexes) {
    struct Case {
        std::int64_t frames;
        std::int64_t numbering;
        TimecodeLabel label;
    };
    for (const auto& c :
         {Case{1800, 30, {0, 1, 0, 2}}, Case{1799, 30, {0, 0, 59, 29}}, Case{17982, 30, {0, 10, 0, 0}},
          Case{107892, 30, {1, 0, 0, 0}}, Case{215784, 60, {1, 0, 0, 0}}, Case{3600, 60, {0, 1, 0, 4}},
          Case{2589408, 30, {24, 0, 0, 0}}, Case{7200, 120, {0, 1, 0, 8}}, Case{431568, 120, {1, 0, 0, 0}},
          Case{90000, 25, {1, 0, 0, 0}}}) {
        EXPECT_EQ(MultiAAFTimecode::dropFrameLabel(c.frames, c.numbering), c.label) << c.frames;
        EXPECT_EQ(MultiAAFTimecode::frameIndex(c.label, c.numbering, true), c.frames);
    }
}

// Seconds are counted at the whole-number rate, not the exact one. At 29.97, 60 seconds are 60 x
// 30 = 1800 frames, which drop frame labels 00:01:00;02; 60 x 29.97 would stop about two frames
// short of the minute.
TEST(MultiAAFTimecodeTest, LabelsOfRealSeconds) {
    EXPECT_EQ(MultiAAFTimecode::label(1.0, 29.97, false), (TimecodeLabel{0, 0, 1, 0}));
    EXPECT_EQ(MultiAAFTimecode::label(2.0, 25, false), (TimecodeLabel{0, 0, 2, 0}));
    EXPECT_EQ(MultiAAFTimecode::label(60.0, 29.97, true), (TimecodeLabel{0, 1, 0, 2}));
    EXPECT_EQ(MultiAAFTimecode::label(90000.0, 25, false), (TimecodeLabel{25, 0, 0, 0})); // no wrap at 24 h
}

TEST(MultiAAFTimecodeTest, OutOfLimitsThrowsInsteadOfSaturating) {
    constexpr auto big = std::numeric_limits<std::int64_t>::max();
    // This many hours still fits 64 bits as seconds; only the multiplication by 30 frames
    // overflows, so that step needs its own check.
    EXPECT_THROW(MultiAAFTimecode::frameIndex({big / 3600, 0, 0, 0}, 30, false), std::overflow_error);
    EXPECT_THROW(MultiAAFTimecode::label(1e300, 25, false), std::overflow_error);
    // An unusable rate throws domain_error, which a handler for overflow_error doesn't catch. 0.4
    // is positive but rounds to a count of 0 frames per second.
    for (double rate : {0.0, 0.4, -25.0, std::nan(""), double(INFINITY)})
        EXPECT_THROW(MultiAAFTimecode::numbering(rate), std::domain_error) << rate;
}

} // namespace
} // namespace kadro
