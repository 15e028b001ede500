// The steps that close a multi-AAF import, against the stand-in over real gRPC: every staging-track
// action of the clean-up, and the finalisation's selection of the earliest clip's track.
#include "KadroApp/Pipeline/Steps/CleanupStagingTracksStep.h"
#include "KadroApp/Pipeline/Steps/FinalizeMultiAAFStep.h"
#include "KadroApp/tests/MultiAAFStandInFixture.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;

class MultiAAFStagingStepsTest : public MultiAAFStandInFixture {
protected:
    // The name comes from the start alone, so clips at the same start on different tracks share a
    // name; tell them apart by track.
    static standin::StandInClip clip(std::string track, std::int64_t start, std::int64_t length) {
        return {"c" + std::to_string(start), "file-" + track, track, start, 0, length};
    }
    std::vector<std::string> names() { return sessionTrackNames(); }
};

// One session holds a track for each outcome. Empty.1 has no clips and goes; Stage goes once its
// clips are on DX; Gone is its own landing track but no track of the merged project, and goes with
// its clip. Left is kept because its clips were reported as unmoved, Blocked because its landing
// track is not in the session, Start because it was there before the import, and Kept because its
// entry failed. Missing is not in the session and is passed over without a log line.
TEST_F(MultiAAFStagingStepsTest, CleanupCarriesOutEachStagingTrackAction) {
    auto live = facadeWithPatientImports();
    openSession([](standin::StandInSession& s) {
        s.timecodeRate = 25;
        for (const char* t : {"DX", "Empty.1", "Stage", "Gone", "Left", "Blocked", "Start", "Kept"})
            s.addTrack(audio(t));
        // The first two clips touch, covering 0 to 96000, and the third starts after a gap at
        // 144000, which makes the two runs.
        for (std::int64_t start : {0, 48000, 144000})
            s.clips.push_back(clip("Stage", start, 48000));
        // None of these tracks is empty, so emptiness cannot explain what happens to them. A clip
        // wrongly carried onto DX would show up there at 480000.
        for (const char* t : {"Gone", "Left", "Blocked", "Start"})
            s.clips.push_back(clip(t, 480000, 1000));
        for (std::int64_t start : {0, 96000, 192000})
            s.clips.push_back(clip("Kept", start, 1000));
    });
    // Entry 0 imported; entry 1 failed.
    manifest.entries = {entryWith("A.aaf", {"a", "b", "c", "d", "e", "f", "g"},
                                  {{"a", "DX"},
                                   {"b", "DX"},
                                   {"c", "Gone"},
                                   {"d", "DX"},
                                   {"e", "DX"},
                                   {"f", "NoSuch"},
                                   {"g", "DX"}}),
                        entryWith("B.aaf", {"h"}, {{"h", "DX"}})};
    // Called for its side effect of adding DX to the merged project. This and the manifest must be
    // in place before contextFor, which copies the manifest into the job and builds the context
    // from it.
    mergedTrackNamed("DX");
    auto context = contextFor(*live);
    // DX and Start count as present before the import; Start must therefore survive even though
    // entry 0 lists it as an import track.
    context->trackNamesAtStart = std::vector<std::string>{"DX", "Start"};
    context->multiAAF.plans[0].importNameByOriginalTrack = {
        {"a", "Empty.1"}, {"b", "Stage"},   {"c", "Gone"}, {"d", "Left"},
        {"e", "Missing"}, {"f", "Blocked"}, {"g", "Start"}};
    context->multiAAF.plans[1].importNameByOriginalTrack = {{"h", "Kept"}};
    context->multiAAF.failedEntries = {1};
    context->multiAAF.unmovedClipTracks = {"Left"};
    CleanupStagingTracksStep step("CleanupStagingTracks", ImportRow::applyingMovements,
                                  ImportFailurePolicy::logsOnly);

    run(step.run(*context));

    EXPECT_THAT(names(), ElementsAre("DX", "Left", "Blocked", "Start", "Kept"));
    std::vector<std::int64_t> onDX;
    for (const auto& c : session().clips)
        if (c.track == "DX") onDX.push_back(c.start);
    // Sorted because the order of the session's clip list is not what is being tested; only the
    // positions are.
    std::sort(onDX.begin(), onDX.end());
    EXPECT_THAT(onDX, ElementsAre(0, 48000, 144000)); // moved in two runs, positions kept
    const auto lines = log.messages("[MultiImport]", "ptsl");
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "[MultiImport] Could not move \"Blocked\" onto \"NoSuch\", kept: The track "
                        "\"NoSuch\" is not in the session");
    EXPECT_EQ(lines[1], "[MultiImport] Staging track \"Kept\" kept: 3 clip(s) with nowhere to go");
    // Left is reported to the user as a warning and not in the log, while Blocked and Kept have
    // log lines and no warning.
    ASSERT_EQ(context->warningDetails.size(), 1u);
    EXPECT_EQ(context->warningDetails[0].message,
              "1 staging track(s) kept: they hold clips that could not be moved: Left");
}

// Two runs that must end before the session is read: a job without a manifest, and one whose only
// import track is DX, a track of the merged project.
TEST_F(MultiAAFStagingStepsTest, CleanupLeavesPlainJobsAndProjectTracksUnread) {
    auto live = facadeWithPatientImports();
    openSession();
    CleanupStagingTracksStep step("CleanupStagingTracks", ImportRow::applyingMovements,
                                  ImportFailurePolicy::logsOnly);
    auto context = contextFor(*live);
    ImportRunContext plain(ImportJob{}, *live, nullptr);
    run(step.run(plain)); // no manifest
    manifest.entries = {entryWith("A.aaf", {"a"}, {{"a", "DX"}})};
    mergedTrackNamed("DX");
    // Built again because the manifest has changed since the first context was made.
    context = contextFor(*live);
    context->multiAAF.plans[0].importNameByOriginalTrack = {{"a", "DX"}}; // the project's own track
    run(step.run(*context));
    // Counts the requests of both runs, so neither may have asked for the session's text export.
    EXPECT_TRUE(requestsOf(ptsl::CId_ExportSessionInfoAsText).empty());
}

// B and C tie at 48000 and B, listed first, wins; A comes first in the session but its clip starts
// later, so track order alone does not decide.
TEST_F(MultiAAFStagingStepsTest, FinalisationSelectsTheTrackOfTheEarliestClip) {
    auto live = facadeWithPatientImports();
    FinalizeMultiAAFStep step("FinalizeMultiAAF", ImportRow::coloringTracks, ImportFailurePolicy::logsOnly);
    openSession([](standin::StandInSession& s) {
        for (const char* t : {"A", "B", "C"})
            s.addTrack(audio(t));
        s.clips = {clip("A", 96000, 100), clip("B", 48000, 100), clip("C", 48000, 100)};
        s.selectionIn = 5000;
        s.selectionOut = 9000;
    });
    auto context = contextFor(*live);
    run(step.run(*context));
    auto s = session();
    EXPECT_TRUE(s.track("B")->selected);
    EXPECT_FALSE(s.track("A")->selected || s.track("C")->selected);
    EXPECT_EQ(requestsOf(ptsl::CId_SetTimelineSelection).size(), 1u);

    // Same step and context, now with a track but no clips. The request count runs on from the
    // first run, so a total of 1 means this run selected no track.
    openSession([](standin::StandInSession& s) { s.addTrack(audio("A")); });
    run(step.run(*context));
    EXPECT_EQ(requestsOf(ptsl::CId_SelectTracksByName).size(), 1u); // nothing more in a session without clips
}

} // namespace
} // namespace kadro::testing
