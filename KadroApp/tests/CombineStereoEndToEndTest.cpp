// The stereo step against the stand-in over real gRPC: an imported fixture combined, an organise job
// beside the user's own "Dialog" folder, and pastes that fail.
#include "KadroApp/KadroAppFixtures/ScriptedStep.h"
#include "KadroApp/KadroAppFixtures/SingleAAFPipeline.h"
#include "KadroApp/Pipeline/Steps/CombineStereoStep.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "StandIns/ProTools/ReadBack/SessionReadBack.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using namespace std::chrono_literals;
using morvane::fixtures::FixtureWriter;
using morvane::fixtures::PipelineFixtures;
using ::testing::ElementsAre;
using State = JobProgress::StepState;

// One channel of material: file, timeline start, and the part of the file it plays.
using ChannelMaterial = std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t>;

// Tests share one pattern: open a session, note the clips on the mono tracks, run the stereo step
// through a real pipeline, then compare the same material on the stereo track's two channels. A
// probe step placed behind the stereo step copies what the run context recorded into seen, because
// the context belongs to the run and the assertions come later.
class CombineStereoEndToEnd : public LiveSessionFixture {
protected:
    // The track gets the same text as project name and session name, which is how a job track
    // finds its session track in these tests. Each call draws a new random ID, so two tracks with
    // equal names are still different tracks to the job.
    static Track projectTrack(const std::string& name, ClipCategory category, std::int64_t sourceIndex = 0) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.name = t.proToolsName = name;
        t.category = category;
        t.sourceTrackIndex = sourceIndex;
        return t;
    }

    static void mergeCategories(ImportJob& job, std::initializer_list<ClipCategory> categories) {
        // Indexing creates a missing row, and rows that are not listed keep their value. Calls
        // therefore add up: a job from pairJob that is later given sfx merges speech and sfx.
        for (auto c : categories)
            job.importSettings.categorySettings.categoryRows[c].isMonoToStereo = true;
    }

    // The material on a track's channel, in time order.
    std::vector<ChannelMaterial> materialOn(const std::string& track, std::int64_t channel = 1) {
        // The tuple leaves out clip name and track name on purpose. Material that moved from
        // Dialog_R to channel 2 of Dialog compares equal as long as file, position and played
        // range are the same.
        std::vector<ChannelMaterial> out;
        for (const auto& c : session().clips)
            if (c.track == track && c.channel == channel)
                out.emplace_back(c.fileId, c.start, c.sourceStart, c.sourceEnd);
        // Clips come in the order the session stores them, which a cut and paste may change.
        // Sorting by start, the tuple's second element, makes lists taken before and after a merge
        // comparable.
        std::sort(out.begin(), out.end(),
                  [](const auto& a, const auto& b) { return std::get<1>(a) < std::get<1>(b); });
        return out;
    }

    static std::shared_ptr<CombineStereoStep> combineStep() {
        return std::make_shared<CombineStereoStep>("CombineStereo", ImportRow::combiningStereo,
                                                   ImportFailurePolicy::continues);
    }

    // A step that hands the run context to the test once the steps before it ran.
    std::shared_ptr<ScriptedStep> probe(std::function<void(ImportRunContext&)> look) {
        // The policy is logsOnly and the row is the stereo step's own, so a probe adds no row that
        // the tests would have to count.
        return std::make_shared<ScriptedStep>("Probe", ImportRow::combiningStereo,
                                              ImportFailurePolicy::logsOnly,
                                              ScriptedStep::doing(std::move(look)), ran);
    }

    // The stereo step alone on the open session, then a probe of the context.
    ImportOutcome combine(const ImportJob& job, ProToolsSessionControlling& live) {
        // One row serves both steps, so the stereo result is read as progress.steps.at(0)
        // throughout. The probe's lambda replaces seen as a whole, so a second call in the same
        // test does not keep names from the first.
        ImportPipeline pipeline(
            {ImportRow::combiningStereo},
            {combineStep(), probe([&](ImportRunContext& c) { seen = c.mergedStereoNames; })}, 5s, 1s, {},
            clock);
        return run(pipeline.run(job, live, nullptr));
    }

    // Dialog_L and Dialog_R with material, the right one also past the left's range.
    void openPair(std::function<void(standin::StandInSession&)> before = {}) {
        openSession([&](standin::StandInSession& s) {
            // The extra tracks go in before the pair, so they also stand ahead of it in the
            // session's track order, which the order-sensitive expectations rely on.
            if (before) before(s);
            s.addTrack(audio("Dialog_L"));
            s.addTrack(audio("Dialog_R"));
            s.addTrack(audio("FX"));
            // The last three numbers are timeline start, source start and source end. This clip
            // plays 96000 samples from 48000, so it ends at 144000.
            s.clips.push_back({"line L", "file-L", "Dialog_L", 48000, 0, 96000});
            s.clips.push_back({"line R", "file-R", "Dialog_R", 48000, 0, 96000});
            // Starts at 240000, well past the left track's end at 144000, and plays 216000 -
            // 144000 = 72000 samples up to 312000. A merge that selected just the left track's
            // range would lose this clip.
            s.clips.push_back({"tail R", "file-R", "Dialog_R", 240000, 144000, 216000});
            s.clips.push_back({"hit", "file-FX", "FX", 24000, 0, 36000});
        });
    }

    // The job's tracks mirror those of openPair by name. Speech is the one category switched to
    // stereo, so FX, an sfx track, also shows that a track outside the merge stays as it is.
    ImportJob pairJob() {
        ImportJob job;
        job.kind = ImportJob::Kind::zedizove;
        job.edited.tracks = {projectTrack("Dialog_L", ClipCategory::speech),
                             projectTrack("Dialog_R", ClipCategory::speech),
                             projectTrack("FX", ClipCategory::sfx)};
        // Copied before a test appends to edited.tracks, so tracks added later exist in edited
        // alone.
        job.original = job.edited;
        mergeCategories(job, {ClipCategory::speech});
        return job;
    }

    // Shared with each scripted step, which is handed the same list.
    std::shared_ptr<std::vector<std::string>> ran = std::make_shared<std::vector<std::string>>();
    // Base name of a merged pair to the name its stereo track really got, for example "Dialog" to
    // "Dialog 1" when the base was taken. A pair that was given up has no entry.
    std::map<std::string, std::string> seen;
    ScratchFolder scratch;
};

// Runs the single-AAF steps up to and including the stereo step on a written fixture, with one
// probe directly before the stereo step and one directly after it. The expectations compare the
// two moments, so they hold for whatever clip positions the import produced.
TEST_F(CombineStereoEndToEnd, ImportedPairsBecomeOneStereoTrackAndTheEmptyPairGoes) {
    auto live = facadeWithPatientImports();
    openSession();
    const auto fixture = FixtureWriter::write(PipelineFixtures::stereoPairs(), scratch.path());
    ImportJob job;
    job.kind = ImportJob::Kind::singleAAF;
    job.aafPaths = {fixture.aaf.string()};
    // Lookup by at() makes the test throw if the fixture gains a track that has no category here,
    // instead of giving it a default one.
    const std::map<std::string, ClipCategory> categories{{"Dialog_L", ClipCategory::speech},
                                                         {"Dialog_R", ClipCategory::speech},
                                                         {"Amb_L", ClipCategory::sfx},
                                                         {"Amb_R", ClipCategory::sfx},
                                                         {"FX", ClipCategory::sfx}};
    for (std::size_t i = 0; i < fixture.scenario.tracks.size(); ++i) {
        const auto& name = fixture.scenario.tracks[i].name;
        // The loop index becomes the source track index, so the job's tracks must stay in the
        // order of the fixture's tracks.
        job.edited.tracks.push_back(projectTrack(name, categories.at(name), static_cast<std::int64_t>(i)));
    }
    job.edited.sampleRate = 48000;
    job.edited.frameRate = 25;
    job.edited.startTimecode = fixture.sidecar.startTimecode;
    job.original = job.edited;
    // Both categories are switched on, so the Amb pair is a real candidate and is left out because
    // its tracks are gone, not because of its category.
    mergeCategories(job, {ClipCategory::speech, ClipCategory::sfx});
    job.importSettings.createsBackup = false;

    // The imported material, read just before the stereo step, and the names found afterwards.
    std::vector<ChannelMaterial> left, right, fx;
    // Project track name to the session name the context gives for it after the merge.
    std::map<std::string, std::string> found;
    // The single-AAF list up to the stereo step; the steps after it are not under test here.
    const auto full = singleAAFPipeline(clock);
    // Found by name rather than position, so steps added earlier in the list do not break the
    // test. The assertion below must come before the iterator is dereferenced.
    const auto combine = std::find_if(full.steps.begin(), full.steps.end(),
                                      [](const auto& step) { return step->name() == "CombineStereo"; });
    ASSERT_NE(combine, full.steps.end()) << "the single-AAF list holds the stereo step";
    // The end iterator is excluded, so this holds the steps before the stereo step. That leaves
    // room to put the first probe in between, after which the stereo step is appended by hand.
    ImportPipeline::Steps steps(full.steps.begin(), combine);
    steps.push_back(probe([&](ImportRunContext&) {
        left = materialOn("Dialog_L");
        right = materialOn("Dialog_R");
        fx = materialOn("FX");
    }));
    steps.push_back(*combine);
    // The + 1 keeps the combiningStereo row itself, which the stereo step and both probes report
    // to.
    const std::vector<ImportRow> rows(
        full.rows.begin(), std::find(full.rows.begin(), full.rows.end(), ImportRow::combiningStereo) + 1);
    steps.push_back(probe([&](ImportRunContext& c) {
        seen = c.mergedStereoNames;
        for (const auto& t : c.job.edited.tracks)
            found[t.name] = c.proToolsName(t);
    }));
    ImportPipeline pipeline(rows, steps, 5s, 1s, {}, clock);
    const auto outcome = run(pipeline.run(job, *live, nullptr));

    for (const auto& step : outcome.progress.steps)
        EXPECT_EQ(step.state, State::completed) << step.id << ": " << step.message.value_or("");
    // Fixed sizes guard the comparisons further down: if the import had brought nothing, an empty
    // list would equal an empty list and the test would pass without a merge.
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 2u) << "the right track holds a clip past the left's range";
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Dialog", "FX"));
    EXPECT_EQ(session().track("Dialog")->channels(), 2);
    // Channel 1 must hold what the left mono held and channel 2 what the right one held, so
    // swapped sides would fail here.
    EXPECT_EQ(materialOn("Dialog", 1), left);
    EXPECT_EQ(materialOn("Dialog", 2), right);
    EXPECT_EQ(materialOn("FX"), fx);
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"Dialog", "Dialog"}}));
    // Both project tracks now lead to the one stereo track, so whatever asks the context for
    // either side's name gets a track that exists.
    EXPECT_EQ(found.at("Dialog_L"), "Dialog");
    EXPECT_EQ(found.at("Dialog_R"), "Dialog");
    EXPECT_EQ(found.at("FX"), "FX");
    // The empty pair went with the import's empty tracks, before the stereo step looked for it.
    EXPECT_THAT(log.messages("[Stereo]", "ptsl"),
                ElementsAre("[Stereo] Explicit pair not in the session: Amb_L + Amb_R",
                            "[Stereo] Dialog_L + Dialog_R → \"Dialog\""));
    EXPECT_THAT(log.messages("[Import] Deleting", "ptsl"),
                ElementsAre("[Import] Deleting 2 empty track(s) the job made: [\"Amb_L\", \"Amb_R\"]"));
    EXPECT_TRUE(standin::SessionReadBack::leftovers(session()).empty())
        << ::testing::PrintToString(standin::SessionReadBack::leftovers(session()));
}

// The user's folder already owns the base name, so the stereo track has to take the first free
// number. The folder and the track inside it must come through unchanged.
TEST_F(CombineStereoEndToEnd, OrganiseBesideTheUsersDialogFolderNumbersTheStereoTrack) {
    auto live = facadeFor();
    openPair([](standin::StandInSession& s) {
        s.addTrack(folder("Dialog"));
        s.addTrack(audio("Boom", "Dialog"));
        s.clips.push_back({"boom take", "file-B", "Boom", 0, 0, 48000});
    });
    // Taken before the run, so the whole Boom track, not just its name, can be compared
    // afterwards.
    const auto before = session();
    const auto left = materialOn("Dialog_L"), right = materialOn("Dialog_R");

    const auto outcome = combine(pairJob(), *live);

    EXPECT_EQ(outcome.progress.steps.at(0).state, State::completed);
    // Each entry is a track and its parent folder. "Dialog 1" has no parent, so it was not put
    // into the folder that shares its base name, and it stands where the pair stood, between Boom
    // and FX.
    EXPECT_EQ(layout(), (std::vector<std::pair<std::string, std::string>>{
                            {"Dialog", ""}, {"Boom", "Dialog"}, {"Dialog 1", ""}, {"FX", ""}}));
    EXPECT_EQ(*session().track("Boom"), *before.track("Boom"));
    EXPECT_EQ(materialOn("Boom"), (std::vector<ChannelMaterial>{{"file-B", 0, 0, 48000}}));
    EXPECT_EQ(materialOn("Dialog 1", 1), left);
    EXPECT_EQ(materialOn("Dialog 1", 2), right);
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"Dialog", "Dialog 1"}}));
    EXPECT_TRUE(standin::SessionReadBack::leftovers(session()).empty());
}

TEST_F(CombineStereoEndToEnd, FailedPasteLeavesTheClipsOnTheMonos) {
    auto live = facadeFor();
    openPair();
    const auto left = materialOn("Dialog_L"), right = materialOn("Dialog_R");
    // Makes the first paste fail, the one onto the stereo track. The second, which puts the cut
    // clips back on the monos, is left to succeed.
    standIn.host().stage(ptsl::CId_Paste, {}, 1);

    const auto outcome = combine(pairJob(), *live);

    // A merge that is given up with its clips restored does not fail the step. Contrast the tests
    // below where the putting back fails too.
    EXPECT_EQ(outcome.progress.steps.at(0).state, State::completed);
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Dialog_L", "Dialog_R", "FX"))
        << "the temporary track is gone";
    EXPECT_EQ(materialOn("Dialog_L"), left);
    EXPECT_EQ(materialOn("Dialog_R"), right);
    EXPECT_TRUE(seen.empty());
    EXPECT_THAT(log.messages("[Stereo] Paste onto", "ptsl"),
                ElementsAre(::testing::StartsWith(
                    "[Stereo] Paste onto \"Dialog_stereo_merge\" failed, keeping Dialog_L/Dialog_R: ")));
}

// The run's one read of the session serves the merge, one more confirms it; the paste lands where the
// cut left the selection: the merge's pauses are the five of 100 ms.
TEST_F(CombineStereoEndToEnd, AMergeReadsTheSessionOnceMoreAndMakesItsFivePauses) {
    auto live = facadeFor();
    openPair();
    const auto left = materialOn("Dialog_L"), right = materialOn("Dialog_R");

    // The outcome is dropped here because the names and the material checked next already show
    // that the merge succeeded, and the request counts mean little without that.
    combine(pairJob(), *live);

    EXPECT_THAT(sessionTrackNames(), ElementsAre("Dialog", "FX"));
    EXPECT_EQ(materialOn("Dialog", 1), left);
    EXPECT_EQ(materialOn("Dialog", 2), right);
    EXPECT_EQ(requestsOf(ptsl::CId_ExportSessionInfoAsText).size(), 2u);
    EXPECT_EQ(requestsOf(ptsl::CId_SetTimelineSelection).size(), 1u);
    // Comparing the full list of recorded sleeps checks number and length together: a sixth pause
    // or one of another length would fail.
    EXPECT_EQ(clock->sleeps(), std::vector<Duration>(5, 100ms));
}

TEST_F(CombineStereoEndToEnd, FailedPutBackReportsTheLostClipsAfterThePairsThatFollow) {
    auto live = facadeFor();
    openPair();
    // These tracks are added after openPair, so they stand behind FX and their pair is handled
    // after the Dialog pair.
    standIn.host().withSessions([](standin::SessionStore& store) {
        auto& s = store.require();
        s.addTrack(audio("Amb_L"));
        s.addTrack(audio("Amb_R"));
        s.clips.push_back({"amb L", "file-AL", "Amb_L", 0, 0, 48000});
        s.clips.push_back({"amb R", "file-AR", "Amb_R", 0, 0, 48000});
    });
    standIn.host().stage(ptsl::CId_Paste, {}, 1);
    // Pastes one and two are the Dialog pair's merge and its put back. The third belongs to the
    // Amb pair and is not staged, so that merge can succeed.
    standIn.host().stage(ptsl::CId_Paste, {}, 2);
    auto job = pairJob();
    job.edited.tracks.push_back(projectTrack("Amb_L", ClipCategory::sfx));
    job.edited.tracks.push_back(projectTrack("Amb_R", ClipCategory::sfx));
    // Speech stays switched on from pairJob. Without sfx the Amb pair would be passed over and the
    // test could not show that the run goes on after a loss.
    mergeCategories(job, {ClipCategory::sfx});

    const auto outcome = combine(job, *live);

    const auto& row = outcome.progress.steps.at(0);
    EXPECT_EQ(row.state, State::failed);
    EXPECT_THAT(row.message.value_or(""),
                ::testing::StartsWith("Clips are on neither track after a failed stereo merge: "));
    // One item per lost clip, with the track it was cut from and its name, so a user can find what
    // to restore. Both clips of the right track are listed, the tail included.
    EXPECT_EQ(row.items, (std::vector<IssueItem>{{"Dialog_L", "line L", std::nullopt},
                                                 {"Dialog_R", "line R", std::nullopt},
                                                 {"Dialog_R", "tail R", std::nullopt}}));
    // The two Dialog tracks remain although they are empty now, and "Amb" shows that the failed
    // row did not end the work on later pairs.
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Dialog_L", "Dialog_R", "FX", "Amb"))
        << "no mono of the failed pair is deleted; the next pair is merged";
    EXPECT_EQ(materialOn("Amb", 2), (std::vector<ChannelMaterial>{{"file-AR", 0, 0, 48000}}));
}

// Boom pairs with Dialog_R through the project after the session's Dialog pair, whose paste and put
// back fail: the second merge sees Dialog_R as it is now, emptied, and moves Boom's clip alone.
TEST_F(CombineStereoEndToEnd, APairSharingATrackWithAFailedMergeSeesThatTrackAsItIsNow) {
    auto live = facadeFor();
    openPair([](standin::StandInSession& s) {
        s.addTrack(audio("Boom"));
        s.clips.push_back({"boom", "file-B", "Boom", 0, 0, 48000});
    });
    standIn.host().stage(ptsl::CId_Paste, {}, 1);
    standIn.host().stage(ptsl::CId_Paste, {}, 2);
    auto job = pairJob();
    // Index 1 is Dialog_R in pairJob's list. Sharing the identifier with Boom makes these two an
    // explicit pair, while Dialog_L and Dialog_R still pair through their session names.
    job.edited.tracks[1].stereoPairID = "pair";
    auto boom = projectTrack("Boom", ClipCategory::speech);
    boom.stereoPairID = "pair";
    // Makes Boom the left side, so the base name comes from Boom and the stereo track can take
    // over that name.
    boom.channel = Track::Channel::left;
    job.edited.tracks.push_back(boom);

    const auto outcome = combine(job, *live);

    const auto& row = outcome.progress.steps.at(0);
    EXPECT_EQ(row.state, State::failed);
    EXPECT_EQ(row.items, (std::vector<IssueItem>{{"Dialog_L", "line L", std::nullopt},
                                                 {"Dialog_R", "line R", std::nullopt},
                                                 {"Dialog_R", "tail R", std::nullopt}}));
    // Dialog_R is gone because the second merge used it up as its right side. Dialog_L belongs to
    // no successful merge and stays.
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Boom", "Dialog_L", "FX"));
    EXPECT_EQ(materialOn("Boom", 1), (std::vector<ChannelMaterial>{{"file-B", 0, 0, 48000}}));
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"Boom", "Boom"}}));
}

TEST_F(CombineStereoEndToEnd, WithoutAMonoToStereoCategoryNothingIsAsked) {
    auto live = facadeFor();
    openPair();
    const auto before = standin::SessionReadBack::canonical(session());
    auto job = pairJob();
    // After the clear, speech is the one row left and it is explicitly off, so the test covers a
    // missing row and a disabled one together.
    job.importSettings.categorySettings.categoryRows.clear();
    job.importSettings.categorySettings.categoryRows[ClipCategory::speech].isMonoToStereo = false;

    EXPECT_EQ(combine(job, *live).progress.steps.at(0).state, State::completed);
    // The step must decide from the settings alone, before it asks for the session text. Comparing
    // the canonical form before and after then shows that nothing was changed either.
    EXPECT_TRUE(requestsOf(ptsl::CId_ExportSessionInfoAsText).empty());
    EXPECT_TRUE(
        standin::SessionReadBack::diff(before, standin::SessionReadBack::canonical(session())).empty());
}

// Others has no switch of its own: its pairs merge whenever any category merges.
TEST_F(CombineStereoEndToEnd, SessionOnlyPairsCountAsOthersAndSplitJobsKeepToTheirTracks) {
    auto live = facadeFor();
    openPair([](standin::StandInSession& s) {
        s.addTrack(audio("Old.L"));
        s.addTrack(audio("Old.R"));
        s.clips.push_back({"old L", "file-OL", "Old.L", 0, 0, 48000});
        s.clips.push_back({"old R", "file-OR", "Old.R", 0, 0, 48000});
    });
    auto split = pairJob();
    mergeCategories(split, {ClipCategory::others});
    // With the split set, a pair must also belong to the job's tracks. Others is switched on just
    // above, so the Old pair stays for this reason and not because of its category.
    split.splitCategories = std::set<ClipCategory>{ClipCategory::speech};
    combine(split, *live);
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Old.L", "Old.R", "Dialog", "FX"))
        << "no track of the split job is named Old.L or Old.R";

    // Runs on the session the split job left behind: Dialog is already merged, and the Old pair is
    // the one still open.
    auto speechOnly = pairJob();
    speechOnly.edited.tracks.clear(); // the pair is found from the session names alone
    combine(speechOnly, *live);
    // Speech is the switched category and Old counts as others, yet it merges, since one switched
    // category is enough for others.
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Old", "Dialog", "FX"));
    EXPECT_EQ(materialOn("Old", 2), (std::vector<ChannelMaterial>{{"file-OR", 0, 0, 48000}}));
}

// A track named like the base that an earlier step of this job made: with clips it steps aside as
// "Dialog (Stereo)", empty it goes; either way the stereo track is "Dialog".
TEST_F(CombineStereoEndToEnd, ATrackThisJobMadeUnderTheBaseNameMakesWay) {
    // Each pass opens a fresh session, so the result of the first cannot leak into the second.
    for (const bool holdsClips : {true, false}) {
        auto live = facadeFor();
        openPair();
        // The track is made inside the run by a step ahead of the stereo step. Had it been added
        // in openPair, it would count as the user's own and the stereo track would become "Dialog
        // 1".
        auto makeDialog = std::make_shared<ScriptedStep>(
            "MakeDialog", ImportRow::combiningStereo, ImportFailurePolicy::stopsImport,
            ScriptedStep::doing([&](ImportRunContext&) {
                standIn.host().withSessions([&](standin::SessionStore& store) {
                    auto& s = store.require();
                    s.addTrack(audio("Dialog"));
                    if (holdsClips) s.clips.push_back({"made", "file-M", "Dialog", 0, 0, 24000});
                });
            }),
            ran);
        ImportPipeline pipeline({ImportRow::combiningStereo}, {makeDialog, combineStep()}, 5s, 1s, {}, clock);
        run(pipeline.run(pairJob(), *live, nullptr));

        if (holdsClips) {
            // The stereo track stands in the pair's old place at the front, while the renamed
            // track keeps its later position behind FX.
            EXPECT_THAT(sessionTrackNames(), ElementsAre("Dialog", "FX", "Dialog (Stereo)"));
            EXPECT_EQ(materialOn("Dialog (Stereo)"), (std::vector<ChannelMaterial>{{"file-M", 0, 0, 24000}}));
        } else {
            EXPECT_THAT(sessionTrackNames(), ElementsAre("Dialog", "FX"));
        }
        // The name alone could also belong to the mono track the scripted step made, so the two
        // channels prove that this is the merged one.
        EXPECT_EQ(session().track("Dialog")->channels(), 2) << holdsClips;
    }
}

} // namespace
} // namespace kadro::testing
