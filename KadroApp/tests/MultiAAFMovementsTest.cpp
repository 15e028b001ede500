// Multi-AAF movements and staged-track targets: which clips move from their import track to their
// landing track, and where each import track's first clip is expected.
#include "KadroApp/Pipeline/MultiAAF/MultiAAFMovements.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFMovementPlan.h"
#include "KadroApp/tests/MultiAAFFixtures.h"

#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::clipNo;
using testing::entryWith;
using testing::mergedTrack;
using testing::trackNo;

// Entry 0 ("A": tracks Dial, Boom) and entry 1 ("B": track Dial), clips 1-2 of A's Dial, 3 of A's Boom,
// 4 of B's Dial; clip 9 belongs to no entry, clip 5 sits on a video track.
struct Arrangement {
    MultiAAFManifest manifest;
    Project merged;
    std::map<std::int64_t, MultiAAFEntryImportPlan> plans;

    Arrangement() {
        auto a = entryWith("A", {"Dial", "Boom"}, {{"Dial", "DX"}, {"Boom", "DX"}});
        a.clipOriginTrack = {
            {clipNo(1), "Dial"}, {clipNo(2), "Dial"}, {clipNo(3), "Boom"}, {clipNo(5), "Dial"}};
        a.originalTrackIDs = {{"Dial", trackNo(101)}};
        auto b = entryWith("B", {"Dial"}, {{"Dial", "DX"}});
        b.clipOriginTrack = {{clipNo(4), "Dial"}, {clipNo(1), "Dial"}};
        manifest.entries = {a, b};
        manifest.rebaseBaseSamples = 48000;
        merged.tracks = {mergedTrack(1, "DX", {{1, 1000}, {2, 500}, {3, 700}, {4, 9000}, {9, 0}}),
                         mergedTrack(2, "Pix", {{5, 0}}, MediaType::video)};
        testing::addClip(merged, 1);
        testing::addClip(merged, 3);
        plans[0].importNameByOriginalTrack = {{"Dial", "DX"}, {"Boom", "Boom"}};
        plans[1].importNameByOriginalTrack = {{"Dial", "Dial.1"}};
    }
};

TEST(MultiAAFMovementsTest, MovesClipsOffTheirImportTrack) {
    Arrangement a;
    testing::LogCapture log;
    const auto moves = MultiAAFMovements::movements(a.merged, a.manifest, a.plans, {});
    const auto dx = trackNo(1);
    // Clips 1 and 2 already lie on DX; 3 comes from Boom (no track ID: the landing track's), 4 from Dial.1.
    EXPECT_EQ(moves, (std::vector<ClipMovement>{{clipNo(3), "clip3", 700, dx, "Boom", dx, "DX"},
                                                {clipNo(4), "", 9000, dx, "Dial.1", dx, "DX"}}));
    EXPECT_TRUE(log.messages("[Multi-AAF]", "ptsl").empty());

    EXPECT_EQ(MultiAAFMovements::movements(a.merged, a.manifest, a.plans, {1}).size(), 1u); // entry 1 failed
}

TEST(MultiAAFMovementsTest, OriginalTrackIDIsTheSource) {
    Arrangement a;
    a.plans[0].importNameByOriginalTrack["Dial"] = "Dial";
    const auto moves = MultiAAFMovements::movements(a.merged, a.manifest, a.plans, {});
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[0].sourceTrackID, trackNo(101));
    EXPECT_EQ(moves[0].clipName, "clip1");
}

TEST(MultiAAFMovementsTest, ClipsWithoutAnImportNameAreLoggedOnce) {
    Arrangement a;
    a.plans.erase(1);
    a.plans[0].importNameByOriginalTrack.erase("Boom");
    testing::LogCapture log;
    EXPECT_TRUE(MultiAAFMovements::movements(a.merged, a.manifest, a.plans, {}).empty());
    EXPECT_EQ(log.messages("[Multi-AAF]", "ptsl"),
              (std::vector<std::string>{"[Multi-AAF] No landing track for clip " + clipNo(3).rawValue.text() +
                                            " (entry 0, track \"Boom\"): skipped",
                                        "[Multi-AAF] No landing track for clip " + clipNo(4).rawValue.text() +
                                            " (entry 1, track \"Dial\"): skipped"}));
}

TEST(MultiAAFMovementsTest, StagedTargetsAreEarliestRebasedStartsOfTheEntry) {
    Arrangement a;
    using Targets = std::map<std::string, std::int64_t>;
    EXPECT_EQ(MultiAAFMovements::stagedTrackTargets(a.merged, a.manifest, 0, a.plans[0]),
              (Targets{{"DX", 48500}, {"Boom", 48700}}));
    // Clip 1 is also listed by entry 1 but belongs to entry 0.
    EXPECT_EQ(MultiAAFMovements::stagedTrackTargets(a.merged, a.manifest, 1, a.plans[1]),
              (Targets{{"Dial.1", 57000}}));
    EXPECT_TRUE(MultiAAFMovements::stagedTrackTargets(a.merged, a.manifest, 1, {}).empty());
}

TEST(MultiAAFMovementsTest, ApplyMovementsPlanOfAMultiAAFJob) {
    Arrangement a;
    ImportJob job;
    job.edited = a.merged;
    job.multiAAFManifest = a.manifest;
    MultiAAFRunState state;
    state.plans = a.plans;
    EXPECT_FALSE(MultiAAFMovementPlan::of(job, state)); // a single-AAF job plans its own way
    job.kind = ImportJob::Kind::multiAAF;
    state.consolidations[1]["Dial"] = "DX"; // entry 1's Dial already moved onto DX
    state.sessionRate = FrameRate::of(30000.0 / 1001, true);
    job.multiAAFManifest->targetSampleRate = 48000;
    job.multiAAFManifest->entries[0].startSampleTarget = 172800000; // 01:00:00;00 on the label clock
    const auto plan = MultiAAFMovementPlan::of(job, state);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->movements.size(), 1u); // only Boom's clip 3 is left to move
    EXPECT_EQ(plan->movements[0].clipID, clipNo(3));
    EXPECT_EQ(plan->fallbackOffset, 48000);
    // 01:00:00;00 lands 172.8 samples before its fields, at the sample after that point.
    EXPECT_EQ(plan->expectedPosition(plan->movements[0]), 700 + 48000 - 172);
    ClipMovement unowned;
    unowned.clipID = clipNo(9);
    unowned.startSample = 5;
    EXPECT_EQ(plan->expectedPosition(unowned), 48005);

    // A host counting from its session start: the plan's positions are counted from there.
    state.hostOrigin = 40000;
    const auto fromStart = MultiAAFMovementPlan::of(job, state);
    EXPECT_EQ(fromStart->fallbackOffset, 8000);
    EXPECT_EQ(fromStart->expectedPosition(fromStart->movements[0]), 700 + 8000 - 172);
    EXPECT_EQ(fromStart->expectedPosition(unowned), 8005);
}

} // namespace
} // namespace kadro
