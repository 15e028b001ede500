// The import-several-AAFs step: its checks before the first AAF, and entries imported into the stand-in
// over real gRPC on a manual clock: landing tracks at their widths, consolidation, a late landing
// healed, the shifted-copy fallback, and an entry that cannot be measured is not imported twice.
#include "KadroApp/Pipeline/Steps/ImportMultiAAFStep.h"
#include "KadroApp/KadroAppFixtures/ForwardingProToolsSession.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/tests/MultiAAFStandInFixture.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using namespace std::chrono_literals;
using morvane::fixtures::PipelineFixtures;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ImportMultiAAFStepTest : public MultiAAFStandInFixture {
protected:
    ImportMultiAAFStep step{"ImportMultiAAF", ImportRow::importingAAFs, ImportFailurePolicy::stopsImport,
                            renamer, 5s};

    // The start is in samples, so at 48 kHz kHour + 20 * 48000 is 01:00:20:00.
    void openSession25(std::int64_t start = 0) {
        openSession([&](standin::StandInSession& s) {
            s.timecodeRate = 25;
            s.start = start;
        });
    }
    // The step's error, or none when it returned.
    std::optional<ImportStepError> runStep(ImportRunContext& context) {
        // Only the step's own error becomes a value; another exception passes through and fails
        // the test.
        try {
            run(step.run(context));
        } catch (const ImportStepError& e) {
            return e;
        }
        return std::nullopt;
    }
    void expectImported(ImportRunContext& context) {
        // The message is evaluated only when the expectation fails, so an empty error is never
        // dereferenced.
        const auto error = runStep(context);
        EXPECT_FALSE(error) << error->message();
    }
    std::size_t imports() { return requestsOf(ptsl::CId_Import).size(); }
};

TEST_F(ImportMultiAAFStepTest, ArrangementChecksComeBeforeAnyProToolsCall) {
    struct Case {
        std::function<void(ImportJob&)> edit;
        const char* message;
    };
    const std::vector<Case> cases{
        {[](ImportJob& j) { j.multiAAFManifest.reset(); }, "No Multi-AAF arrangement to import"},
        {[](ImportJob& j) { j.multiAAFManifest->targetFrameRate = 0; },
         "targetFrameRate: must be a finite rate"},
        {[](ImportJob& j) { j.multiAAFManifest->entries[0].rawIndexByOriginalTrack["Old"] = 0; },
         "entry 0 (\"DialogFXOld_25.aaf\"), rawIndexByOriginalTrack[\"Old\"]: 0 is given to another track as "
         "well"},
        {[](ImportJob& j) {
             j.multiAAFManifest->targetFrameRate = 30000.0 / 1001; // its real position beyond 64 bits
             j.multiAAFManifest->entries[0].startSampleTarget = INT64_MAX;
         },
         "startSampleTarget: its position cannot be computed"},
    };
    arrange(write(PipelineFixtures::dialogFXOld()), kHour, {{"Dialog", "DX"}});
    for (const auto& c : cases) {
        // A new session for each case, so that the empty call list at the end speaks for this case
        // alone.
        ScriptedProToolsSession scripted;
        // The edit works on a copy of the job, which leaves the next case a sound arrangement to
        // spoil.
        auto bad = job;
        bad.multiAAFManifest = manifest;
        c.edit(bad);
        ImportRunContext context(bad, scripted, nullptr);
        TestLoop loop;
        try {
            loop.await(step.run(context));
            // Reached only when the step returns without an error, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << c.message;
        } catch (const ImportStepError& e) {
            EXPECT_THAT(e.message(), HasSubstr(c.message));
            // Nothing has been imported at this point, so the error must not claim a partial
            // result.
            EXPECT_FALSE(e.isPartial());
        }
        EXPECT_TRUE(scripted.calls.empty()) << ::testing::PrintToString(scripted.calls);
    }
}

TEST_F(ImportMultiAAFStepTest, SessionChecksBeforeTheFirstAAF) {
    auto live = facadeWithPatientImports();
    const auto fixture = write(PipelineFixtures::dialogFXOld());
    arrange(fixture, kHour + 10 * 48000, {{"Dialog", "DX"}});

    // The arrangement is at 48 kHz. The session's rate is checked before its start, and the
    // message gives the rate the user has to set.
    openSession([](standin::StandInSession& s) {
        s.sampleRate = 44100;
        s.sampleRateToken = "SR_44100";
    });
    auto context = contextFor(*live);
    auto error = runStep(*context);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(),
              "Pro Tools session is 44.1 kHz but the merged project is 48.0 kHz. Set the session to 48.0 "
              "kHz and try again.");

    // The session now starts 20 s past the hour and the first AAF is meant for 10 s past it, so it
    // would lie 10 s before the session begins. Both times appear in the message as time code at
    // the session's rate.
    openSession25(kHour + 20 * 48000);
    context = contextFor(*live);
    error = runStep(*context);
    ASSERT_TRUE(error);
    EXPECT_EQ(
        error->message(),
        "The first arranged AAF starts at 01:00:10:00, before the Pro Tools session start (01:00:20:00) — "
        "Pro "
        "Tools cannot place content there. Set the first AAF's timecode to 01:00:20:00 or later in the "
        "arrange "
        "screen, or move the session start to 01:00:10:00 or earlier (Setup > Session), and try again.");
    // Covers both refusals above: neither let an import request through.
    EXPECT_EQ(imports(), 0u);

    manifest.entries.clear(); // nothing to import passes every check
    context = contextFor(*live);
    EXPECT_FALSE(runStep(*context));
    EXPECT_THAT(details, ElementsAre("0 AAFs imported"));
}

TEST_F(ImportMultiAAFStepTest, ImportsOnLandingTracksOfTheirWidthAndConsolidates) {
    standin::HostProfile profile;
    profile.importWidthMismatch = standin::ImportWidthMismatch::merge; // mono material onto a stereo track
    standIn.host().setProfile(profile);
    auto live = facadeWithPatientImports();
    openSession([](standin::StandInSession& s) {
        s.timecodeRate = 25;
        s.addTrack(audio("Music"));
    });
    auto scenario = PipelineFixtures::stereoPairs();
    // Dialog_L and FX end up on the same track, so their clips must not overlap there. At 48 kHz,
    // 4 * 48000 puts FX's clip four seconds in.
    scenario.tracks.back().clips[0].start = 4 * 48000; // FX after Dialog_L's clip, beside it on DX
    const auto fixture = write(scenario);
    const std::int64_t at = kHour + 10 * 48000; // 01:00:10:00
    // The first map sends original tracks to merged ones, two of them to DX. The second gives the
    // width of Dialog_R's clips, which its landing track must take.
    arrange(fixture, at, {{"Dialog_L", "DX"}, {"FX", "DX"}},
            {{"Dialog_R", 2}});    // the rest join no merged track
    manifest.targetFrameRate = 24; // the session's 25 fps wins, with a line in the log
    auto context = contextFor(*live);

    expectImported(*context);

    const auto& state = context->multiAAF;
    // Only one of the two tracks bound for DX can be imported under that name. Dialog_L gets it,
    // as the session has no DX yet; FX lands under its own name and is moved afterwards. Tracks
    // without a merged track keep their names.
    EXPECT_EQ(state.plans.at(0).importNameByOriginalTrack,
              (std::map<std::string, std::string>{{"Dialog_L", "DX"},
                                                  {"Dialog_R", "Dialog_R"},
                                                  {"FX", "FX"},
                                                  {"Amb_L", "Amb_L"},
                                                  {"Amb_R", "Amb_R"}}));
    // Only FX has to be moved. Dialog_L is already on DX, and the other three have no target.
    EXPECT_EQ(state.consolidations.at(0), (std::map<std::string, std::string>{{"FX", "DX"}}));
    EXPECT_TRUE(state.anyImported);
    EXPECT_EQ(state.sessionRate, FrameRate::of(25));
    // DX must hold both sources at their own positions: Dialog_L's clips first, then FX's, which
    // lie later.
    auto dx = expectedClips(fixture, "Dialog_L", at);
    for (const auto& c : expectedClips(fixture, "FX", at))
        dx.push_back(c);
    EXPECT_EQ(clipsOn("DX"), dx);
    EXPECT_TRUE(clipsOn("FX").empty());
    EXPECT_EQ(clipsOn("Dialog_R"), expectedClips(fixture, "Dialog_R", at));
    // Landing tracks made before the import at their clips' width; DX is the project's and left to the
    // import.
    const auto s = session();
    // Stops the test here if a track is missing, because the lines below dereference them.
    ASSERT_TRUE(s.track("FX") && s.track("Dialog_R") && s.track("Amb_L"));
    EXPECT_EQ(s.track("FX")->format, standin::StandInTrack::Format::mono);
    EXPECT_EQ(s.track("Dialog_R")->format, standin::StandInTrack::Format::stereo);
    EXPECT_EQ(s.track("Amb_L")->format, standin::StandInTrack::Format::mono); // no clips: mono
    // Five tracks are imported and four are created beforehand: FX, Dialog_R, Amb_L and Amb_R. A
    // request for DX would make it five.
    EXPECT_EQ(requestsOf(ptsl::CId_CreateNewTracks).size(), 4u);
    // The entry, what its import waited for beside it (no Missing Files dialog: its media is found),
    // the entry again, the end.
    const std::string entry = "StereoPairs.aaf (1/1)";
    EXPECT_THAT(details,
                ElementsAre(entry,
                            entry + ": Waiting for Pro Tools to import the session data (its frame-rate alert is "
                                    "answered when it appears)",
                            entry, "1 AAF imported"));
    EXPECT_THAT(log.messages("[MultiImport]", "ptsl"),
                ElementsAre("[MultiImport] The session runs at 25.0 fps, the merged project at 24.0"));
    // Mapped onto its target, a marker at it.
    const auto request = sent(PTSLCommand::importAudio).front();
    // The target of kHour + 10 * 48000 samples, sent as time code.
    EXPECT_EQ(request["session_data"]["timecode_mapping_start_time"], "01:00:10:00") << request.dump();
    ASSERT_EQ(s.memoryLocations.size(), 1u);
    EXPECT_EQ(s.memoryLocations[0].name, "StereoPairs");
}

// A marker Pro Tools refuses costs the entry nothing, and is said among the job's warnings with the
// place it was refused at.
TEST_F(ImportMultiAAFStepTest, AMarkerProToolsRefusesIsSaidWithTheOutcome) {
    auto live = facadeWithPatientImports();
    // Passes each call on to the live session except the marker, so the import itself runs as
    // usual.
    struct RefusingMarkers final : ForwardingProToolsSession {
        using ForwardingProToolsSession::ForwardingProToolsSession;
        asio::awaitable<void> createMarker(std::string, std::string, std::string) override {
            throw std::runtime_error("a frame number that drop-frame time code skips");
            // Never reached, but it makes the function a coroutine. Without it the exception would
            // be thrown by the call itself rather than when the result is awaited.
            co_return;
        }
    } refusing(*live);
    openSession25();
    const auto fixture = write(PipelineFixtures::dialogFXOld());
    arrange(fixture, kHour, {{"Dialog", "DX"}, {"FX", "FX"}, {"Old", "Old"}});
    auto context = contextFor(refusing);

    expectImported(*context);
    // The refusal must not end the step: it becomes a single warning with the marker's name, its
    // place and the reason.
    ASSERT_EQ(context->warningDetails.size(), 1u);
    EXPECT_EQ(context->warningDetails[0].message,
              "The marker \"DialogFXOld_25\" could not be placed at 01:00:00:00: a frame number that drop-frame "
              "time code skips");
    EXPECT_FALSE(clipsOn("DX").empty()) << "the entry imported all the same";
}

TEST_F(ImportMultiAAFStepTest, AMergedTrackTheSessionHadIsNeverImportedOntoOrProbed) {
    auto live = facadeWithPatientImports();
    openSession([](standin::StandInSession& s) {
        s.timecodeRate = 25;
        s.addTrack(audio("DX"));
        // A clip of the user's at the very start of the session, far from the entry at the hour.
        // It must still be there, unmoved, at the end.
        s.clips.push_back(standin::StandInClip{"User line", "user-file", "DX", 0, 0, 96000});
    });
    const auto fixture = write(PipelineFixtures::dialogFXOld());
    arrange(fixture, kHour, {{"Dialog", "DX"}, {"FX", "FX"}, {"Old", "Old"}});
    auto context = contextFor(*live);

    expectImported(*context);

    // Imported beside it, checked there, then consolidated onto it.
    EXPECT_EQ(context->multiAAF.plans.at(0).importNameByOriginalTrack.at("Dialog"), "Dialog");
    EXPECT_EQ(context->multiAAF.consolidations.at(0), (std::map<std::string, std::string>{{"Dialog", "DX"}}));
    auto dx = expectedClips(fixture, "Dialog", kHour);
    // The user's clip starts at 0 and so comes before the imported ones.
    dx.insert(dx.begin(), {"User line", 0});
    EXPECT_EQ(clipsOn("DX"), dx);
    EXPECT_TRUE(clipsOn("Dialog").empty());
    const auto probes = sent(PTSLCommand::selectAllClipsOnTrack);
    // Without this, the loop below would also pass if no track had been probed.
    EXPECT_FALSE(probes.empty());
    for (const auto& body : probes)
        EXPECT_EQ(body.dump().find("\"DX\""), std::string::npos) << body.dump();
}

TEST_F(ImportMultiAAFStepTest, ProToolsSilentBeforeAnEntryEndsTheStepKeepingWhatWasDone) {
    auto live = facadeWithPatientImports();
    openSession25();
    const auto fixture = write(PipelineFixtures::dialogFXOld());
    arrange(fixture, kHour, {{"Dialog", "DX"}, {"FX", "FX"}, {"Old", "Old"}});
    // A second entry ten minutes after the first, 600 * 48000 samples later. It is the one that
    // meets the silence.
    arrange(fixture, kHour + 600 * 48000, {{"Dialog", "DX 2"}});
    // The first ready check is left alone and checks 2 to 20 get the fault, so the first entry
    // goes through and the step gives up before importing the second.
    for (std::uint64_t nth = 2; nth <= 20; ++nth)
        standIn.host().stage(ptsl::CId_HostReadyCheck, {}, nth);
    auto context = contextFor(*live);

    const auto error = runStep(*context);

    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "Pro Tools not responding");
    // The error is not marked partial even though one entry is in the session. What was done is
    // read from the context instead: one plan, and anyImported set.
    EXPECT_FALSE(error->isPartial());
    EXPECT_EQ(imports(), 1u);
    EXPECT_EQ(context->multiAAF.plans.size(), 1u);
    EXPECT_TRUE(context->multiAAF.anyImported);
}

TEST_F(ImportMultiAAFStepTest, AnEntryLandingOneSecondLateIsHealed) {
    auto live = facadeWithPatientImports();
    openSession25();
    const auto fixture = write(PipelineFixtures::dialogFXOld());
    const std::int64_t at = kHour + 10 * 48000;
    arrange(fixture, at, {{"Dialog", "DX"}, {"FX", "Effects"}, {"Old", "Old"}});
    // The import succeeds but lands 48000 samples off, one second at 48 kHz.
    standIn.host().stage(ptsl::CId_Import, {standin::StagedFault::Kind::landedOff, "", 48000});
    auto context = contextFor(*live);

    expectImported(*context);

    // Clips are expected at the arranged place, so the second has been taken back out on all three
    // tracks.
    EXPECT_EQ(clipsOn("DX"), expectedClips(fixture, "Dialog", at));
    EXPECT_EQ(clipsOn("Effects"), expectedClips(fixture, "FX", at));
    EXPECT_EQ(clipsOn("Old"), expectedClips(fixture, "Old", at));
    // The repair moves what is already there; importing again would leave the material in the
    // session twice.
    EXPECT_EQ(imports(), 1u);
}

// With the edit selection unlinked from the timeline, selecting a track's clips leaves the timeline
// selection where it was: the step links them before its first check, so the entry is measured at once
// instead of waiting out the check's retries and failing as if nothing had been imported.
TEST_F(ImportMultiAAFStepTest, TheSelectionIsLinkedBeforeThePlacementCheck) {
    auto live = facadeWithPatientImports();
    openSession25();
    withUI([](standin::StandInUserInterface& ui) {
        ui.linkTimelineAndEdit = false;
        ui.linkTrackAndEdit = false;
    });
    const auto fixture = write(PipelineFixtures::dialogFXOld());
    const std::int64_t at = kHour + 10 * 48000;
    arrange(fixture, at, {{"Dialog", "DX"}, {"FX", "Effects"}, {"Old", "Old"}});
    auto context = contextFor(*live);

    expectImported(*context);

    // The linking is done once for the whole step, not once for each of the three tracks.
    EXPECT_EQ(withUI([](standin::StandInUserInterface& ui) {
                  return std::count(ui.performed.begin(), ui.performed.end(), "prepare");
              }),
              1);
    EXPECT_EQ(clipsOn("DX"), expectedClips(fixture, "Dialog", at));
    EXPECT_EQ(clipsOn("Old"), expectedClips(fixture, "Old", at));
    EXPECT_EQ(imports(), 1u);
    // A probe that reads no usable selection pauses 400 ms before it tries again, so such a pause
    // would mean that the first reading failed.
    for (const auto pause : clock->sleeps())
        EXPECT_NE(pause, std::chrono::milliseconds(400)) << "a probe waited out a retry";
}

TEST_F(ImportMultiAAFStepTest, NothingMeasurableFallsBackToAShiftedCopyOnlyWhenNothingLanded) {
    const auto fixture = write(PipelineFixtures::dialogFXOld());
    const std::int64_t at = kHour + 10 * 48000;
    {
        SCOPED_TRACE("the import added nothing: the shifted copy is imported");
        auto live = facadeWithPatientImports();
        openSession25();
        arrange(fixture, at, {{"Dialog", "DX"}, {"FX", "FX"}, {"Old", "Old"}});
        // Only the first import adds nothing. The second request is answered normally, which lets
        // the fallback succeed.
        standIn.host().stage(ptsl::CId_Import, {standin::StagedFault::Kind::nothingAdded});
        auto context = contextFor(*live);
        expectImported(*context);
        EXPECT_EQ(imports(), 2u);
        EXPECT_EQ(clipsOn("DX"), expectedClips(fixture, "Dialog", at));
        // The last request is the fallback's. It asks for the material at its own absolute time
        // code, since the copy has already been shifted to the target.
        const auto second = sent(PTSLCommand::importAudio).back();
        EXPECT_THAT(second.dump(), HasSubstr("MaintainAbsoluteTimeCode"));
    }
    {
        SCOPED_TRACE("the material landed but no selection could be read: no second import");
        auto live = facadeWithPatientImports();
        openSession25();
        // Here the import works and only reading the selection fails. The step can tell that
        // material arrived but not where, and a second import could double it.
        standIn.host().stage(ptsl::CId_GetTimelineSelection, {}, 0);
        // The first block's two imports may already be in the count, so only the difference is
        // checked below.
        const auto before = imports();
        // The arrangement from the first block is used again, so there is still a single entry, as
        // "0 of 1" in the message says.
        auto context = contextFor(*live);
        const auto error = runStep(*context);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(),
                  "Imported 0 of 1 AAFs — \"DialogFXOld_25.aaf\" could not measure where it landed; "
                  "it is not imported a second time. Check its tracks in Pro Tools.");
        EXPECT_FALSE(error->isPartial());
        EXPECT_EQ(imports(), before + 1);
        // The entry is recorded as failed by its index, even though its tracks are in the session.
        EXPECT_EQ(context->multiAAF.failedEntries, std::set<std::int64_t>{0});
    }
}

} // namespace
} // namespace kadro::testing
