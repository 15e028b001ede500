// The multi-AAF import end to end against the stand-in over real gRPC: a 29.97 drop-frame session
// starting at 00:59:50;00 with the user's "DX"; AAFs at 25 fps and at 29.97 drop-frame arranged at
// 01:00:00;00 and 01:10:00;00, the dialogue of each merged onto "DX". Run by the pipeline in the
// multi-AAF order: import, movements, staging clean-up, finalisation.
#include "KadroApp/Pipeline/ImportPipeline.h"
#include "KadroApp/Pipeline/Steps/ApplyMovementsStep.h"
#include "KadroApp/Pipeline/Steps/CleanupStagingTracksStep.h"
#include "KadroApp/Pipeline/Steps/FinalizeMultiAAFStep.h"
#include "KadroApp/Pipeline/Steps/ImportMultiAAFMarkersStep.h"
#include "KadroApp/Pipeline/Steps/ImportMultiAAFStep.h"
#include "KadroApp/tests/MultiAAFStandInFixture.h"
#include "KadroApp/tests/RowStates.h"

#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "Morvane/Writing/AAFWriter.h"

#include "KadroShared/Core/Platform/ImportTempFiles.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using namespace std::chrono_literals;
using morvane::fixtures::FixtureFrameRate;
using morvane::fixtures::PipelineFixtures;
using ::testing::UnorderedElementsAre;
using State = JobProgress::StepState;
using ClipPlaces = std::vector<std::pair<std::string, std::int64_t>>;

const standin::StandInTimecodeRate kDF{30, true, true};

class MultiAAFEndToEnd : public MultiAAFStandInFixture {
protected:
    MultiAAFEndToEnd() {
        manifest.targetFrameRate = 30000.0 / 1001;
        job.edited.frameRate = manifest.targetFrameRate;
        openSession([&](standin::StandInSession& s) {
            s.timecodeRate = kDF;
            s.start = labelAt("00:59:50;00");
            s.positionsFromTimecodeZero = true;
            s.addTrack(audio("DX"));
            s.clips.push_back(standin::StandInClip{"User line", "user-file", "DX", 2 * 48000, 0, 96000});
        });
        userLine = clipsOn("DX");
        twentyFive = write(PipelineFixtures::dialogFXOld());
        dropFrame = write(PipelineFixtures::dialogFXOld(FixtureFrameRate::df2997()));
        arrange(twentyFive, kHour, {{"Dialog", "DX"}, {"FX", "FX"}, {"Old", "Old"}});
        arrange(dropFrame, kHour + 600 * 48000, {{"Dialog", "DX"}, {"FX", "FX B"}, {"Old", "Old B"}});
    }

    static std::int64_t labelAt(const std::string& label) {
        return standin::TimelinePosition::labelSamples(label, 48000, kDF);
    }
    // Where a fixture's clips land in the session (positions from its start) when its timeline starts at
    // `at`.
    ClipPlaces landed(const WrittenFixture& fixture, const std::string& track, std::int64_t at) {
        return expectedClips(fixture, track, at - session().start);
    }
    // Equal names and positions at most `slack` samples apart.
    static void expectNear(const ClipPlaces& actual, const ClipPlaces& expected, std::int64_t slack) {
        ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].first, expected[i].first);
            EXPECT_LE(std::abs(actual[i].second - expected[i].second), slack) << actual[i].first;
        }
    }

    ImportOutcome runJob() {
        ImportPipeline::Steps steps{
            std::make_shared<ImportMultiAAFStep>("ImportMultiAAF", ImportRow::importingAAFs,
                                                 ImportFailurePolicy::stopsImport, renamer, 5s),
            std::make_shared<ImportMultiAAFMarkersStep>("ImportMultiAAFMarkers", ImportRow::importingAAFs,
                                                        ImportFailurePolicy::logsOnly),
            std::make_shared<ApplyMovementsStep>("ApplyMovements", ImportRow::applyingMovements,
                                                 ImportFailurePolicy::continues),
            std::make_shared<CleanupStagingTracksStep>("CleanupStagingTracks", ImportRow::applyingMovements,
                                                       ImportFailurePolicy::logsOnly),
            std::make_shared<FinalizeMultiAAFStep>("FinalizeMultiAAF", ImportRow::coloringTracks,
                                                   ImportFailurePolicy::logsOnly)};
        ImportPipeline pipeline(
            {ImportRow::importingAAFs, ImportRow::applyingMovements, ImportRow::coloringTracks}, steps, 5s,
            1s, {}, clock);
        job.multiAAFManifest = manifest;
        auto live = facadeWithPatientImports();
        return run(pipeline.run(job, *live, nullptr));
    }

    // The user's line, then each AAF's dialogue where its own timecode puts it.
    ClipPlaces mergedDX(bool withSecond = true) {
        auto out = userLine;
        for (const auto& c : landed(twentyFive, "Dialog", kHour))
            out.push_back(c);
        if (withSecond)
            for (const auto& c : landed(dropFrame, "Dialog", labelAt("01:10:00;00")))
                out.push_back(c);
        return out;
    }

    // No renamed or shifted copy beside the AAFs, nor left in the import folders.
    void expectNoCopies() {
        for (const auto& f : std::filesystem::recursive_directory_iterator(scratch.path()))
            EXPECT_EQ(f.path().filename().string().find(".kadro-"), std::string::npos) << f.path();
    }

    ClipPlaces userLine;
    WrittenFixture twentyFive, dropFrame;
};

TEST_F(MultiAAFEndToEnd, BothLandAndMergeOntoTheUsersDX) {
    const auto outcome = runJob();

    EXPECT_THAT(rowStates(outcome), ::testing::Each(State::completed))
        << ::testing::PrintToString(outcome.progress.steps[0].message);
    EXPECT_EQ(clipsOn("DX"), mergedDX());
    EXPECT_EQ(clipsOn("FX"), landed(twentyFive, "FX", kHour));
    EXPECT_EQ(clipsOn("Old"), landed(twentyFive, "Old", kHour));
    EXPECT_EQ(clipsOn("FX B"), landed(dropFrame, "FX", labelAt("01:10:00;00")));
    EXPECT_EQ(clipsOn("Old B"), landed(dropFrame, "Old", labelAt("01:10:00;00")));
    EXPECT_THAT(sessionTrackNames(), UnorderedElementsAre("DX", "FX", "Old", "FX B", "Old B"));
    expectNoCopies();
}

// The renamed and shifted copies go to job folders of the import's temporary files, never into the
// folder of the editor's AAFs; each is gone once the job ends.
TEST_F(MultiAAFEndToEnd, ItsCopiesAreWrittenInJobFoldersNeverBesideTheAAFs) {
    auto written = std::make_shared<std::vector<std::filesystem::path>>();
    renamer = std::make_shared<MorvaneTrackRenamer>(
        [written](const std::filesystem::path& source, const std::filesystem::path& destination,
                  const std::map<std::int64_t, std::string>& renames, std::int64_t frames, std::uint32_t fps) {
            written->push_back(destination);
            const auto r = morvane::AAFWriter::renameTracks(source, destination, renames, frames, fps);
            return MorvaneTrackRenamer::Written{r.renamed, r.timecodeComponentsShifted};
        });
    const auto outcome = runJob();
    EXPECT_THAT(rowStates(outcome), ::testing::Each(State::completed));
    ASSERT_FALSE(written->empty());
    const auto root = ImportTempFiles::root().lexically_normal().string();
    for (const auto& path : *written) {
        EXPECT_TRUE(path.lexically_normal().string().starts_with(root)) << path;
        EXPECT_NE(path.parent_path(), twentyFive.aaf.parent_path()) << path;
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    }
    expectNoCopies();
}

// As the host counts by default: positions from the session start. The movements look for the merged
// clips there, not from time code zero.
TEST_F(MultiAAFEndToEnd, MergesOntoTheUsersDXWhenTheHostCountsFromTheSessionStart) {
    standIn.host().withSessions(
        [](standin::SessionStore& store) { store.require().positionsFromTimecodeZero = false; });
    const auto outcome = runJob();

    EXPECT_THAT(rowStates(outcome), ::testing::Each(State::completed))
        << ::testing::PrintToString(outcome.progress.steps[1].message);
    EXPECT_EQ(clipsOn("DX"), mergedDX());
    EXPECT_THAT(sessionTrackNames(), UnorderedElementsAre("DX", "FX", "Old", "FX B", "Old B"));
    EXPECT_THAT(log.messages("[Movements] offset", "ptsl"),
                ::testing::Each(::testing::EndsWith(" 0 skipped of 2")));
}

TEST_F(MultiAAFEndToEnd, AnEntryLandingOneSecondLateIsHealed) {
    standIn.host().stage(ptsl::CId_Import, {standin::StagedFault::Kind::landedOff, "", 48000}, 2);

    const auto outcome = runJob();

    EXPECT_THAT(rowStates(outcome), ::testing::Each(State::completed))
        << ::testing::PrintToString(outcome.progress.steps[0].message);
    // Moved back by the measured offset, which carries the rounding of the mapped start: a sample at most.
    expectNear(clipsOn("DX"), mergedDX(), 1);
    expectNear(clipsOn("Old B"), landed(dropFrame, "Old", labelAt("01:10:00;00")), 1);
    EXPECT_THAT(sessionTrackNames(), UnorderedElementsAre("DX", "FX", "Old", "FX B", "Old B"));
}

TEST_F(MultiAAFEndToEnd, SecondEntryUnmeasurableFailsAloneAndKeepsOnlyItsStagingTrack) {
    // The first entry's three probes read their selection at once; every read of the second fails.
    for (std::uint64_t nth = 4; nth <= 12; ++nth)
        standIn.host().stage(ptsl::CId_GetTimelineSelection, {}, nth);
    // A comment marker of each AAF: the second's is said, not placed.
    for (const auto* name : {"First's", "Second's"}) {
        const auto& entry = manifest.entries.at(name[0] == 'F' ? 0 : 1);
        job.edited.markers.push_back(
            {name, entry.startSampleTarget - manifest.rebaseBaseSamples + 48000, {"CommentMarker"}});
    }

    const auto outcome = runJob();

    const auto& row = outcome.progress.steps[0];
    EXPECT_EQ(row.state, State::failed);
    ASSERT_TRUE(row.message);
    EXPECT_THAT(*row.message,
                ::testing::StartsWith("Imported 1 of 2 AAFs — \"DialogFXOld_2997DF.aaf\" could not measure"));
    EXPECT_EQ(outcome.progress.steps[1].state, State::completed); // partial: the job went on
    EXPECT_EQ(requestsOf(ptsl::CId_Import).size(), 2u);           // nothing imported twice
    EXPECT_EQ(clipsOn("DX"), mergedDX(false));
    EXPECT_EQ(clipsOn("Dialog.1"), landed(dropFrame, "Dialog", labelAt("01:10:00;00")));
    EXPECT_THAT(sessionTrackNames(), UnorderedElementsAre("DX", "FX", "Old", "FX B", "Old B", "Dialog.1"));
    EXPECT_THAT(outcome.warnings(), ::testing::Contains(::testing::AllOf(
                                        ::testing::StartsWith("1 marker(s) of the AAFs could not be placed"),
                                        ::testing::HasSubstr("\"Second's\": its AAF was not imported"))));
    const auto markers = session().memoryLocations;
    EXPECT_TRUE(std::any_of(markers.begin(), markers.end(), [](const auto& m) { return m.name == "First's"; }));
    expectNoCopies();
}

} // namespace
} // namespace kadro::testing
