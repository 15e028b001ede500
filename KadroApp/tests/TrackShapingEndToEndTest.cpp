// Colours, names and order end to end against the stand-in over real gRPC: an import job coloured on
// a host with the scripting palette and on one with only the Color Palette window, an import whose
// session order is scrambled, and organise jobs whose tracks are placed around template folders.
#include "KadroApp/KadroAppFixtures/SingleAAFPipeline.h"
#include "KadroApp/Pipeline/Steps/ColorAndNameTracksStep.h"
#include "KadroApp/Pipeline/Steps/ReorderTracksStep.h"
#include "KadroApp/tests/RowStates.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "StandIns/ProTools/ReadBack/SessionReadBack.h"
#include "StandIns/ProTools/Session/StandInPalette.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>

#include <map>

namespace kadro::testing {
namespace {

using morvane::fixtures::FixtureWriter;
using morvane::fixtures::PipelineFixtures;
using morvane::fixtures::WrittenFixture;
using ::testing::ElementsAre;
using State = JobProgress::StepState;
using Landing = standin::StandInUserInterface::Landing;
using Layout = std::vector<std::pair<std::string, std::string>>;

constexpr standin::ServiceVersion olderHost{2024, 10, 0};
constexpr ProToolsPaletteCell speechCell{1, 8}, sfxCell{2, 5}, musicCell{1, 15};

CategoryRowSettings shapingRow(ProToolsPaletteCell cell, std::string templateTrack) {
    CategoryRowSettings row;
    row.color = 0xFF204060;
    row.proToolsColor = cell;
    row.templateTrack = std::move(templateTrack);
    return row;
}

class TrackShapingEndToEnd : public LiveSessionFixture {
protected:
    TrackShapingEndToEnd() {
        auto& s = settings.categorySettings;
        s.order = {ClipCategory::speech, ClipCategory::music, ClipCategory::sfx};
        s.categoryRows = {{ClipCategory::speech, shapingRow(speechCell, "Dialogue")},
                          {ClipCategory::music, shapingRow(musicCell, "Score")},
                          {ClipCategory::sfx, shapingRow(sfxCell, "Effects")}};
        s.bucketRows.clear();
    }

    // The facade of a session-data import over a host of `version`.
    std::shared_ptr<LiveProToolsSession> importingFacade(standin::ServiceVersion version) {
        standin::HostProfile profile;
        profile.serviceVersion = version;
        standIn.host().setProfile(profile);
        return facadeWithPatientImports();
    }

    Track& projectTrack(ImportJob& job, const std::string& name, ClipCategory category) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.name = t.proToolsName = name;
        t.category = category;
        job.edited.tracks.push_back(t);
        return job.edited.tracks.back();
    }

    // The fixture's Dialog (speech), FX (sfx) and Old (speech), edited to `order`, for an empty session.
    ImportJob importJob(const WrittenFixture& fixture, const std::vector<std::string>& order) {
        ImportJob job;
        job.kind = ImportJob::Kind::singleAAF;
        job.aafPaths = {fixture.aaf.string()};
        job.importSettings = settings;
        job.edited.sampleRate = 48000;
        job.edited.frameRate = 25;
        job.edited.startTimecode = fixture.sidecar.startTimecode;
        for (std::size_t i = 0; i < fixture.scenario.tracks.size(); ++i) {
            const auto& name = fixture.scenario.tracks[i].name;
            projectTrack(job, name, name == "FX" ? ClipCategory::sfx : ClipCategory::speech)
                .sourceTrackIndex = static_cast<std::int64_t>(i);
        }
        job.original = job.edited;
        job.edited.tracks.clear();
        for (const auto& name : order)
            job.edited.tracks.push_back(*std::find_if(job.original.tracks.begin(), job.original.tracks.end(),
                                                      [&](const Track& t) { return t.name == name; }));
        return job;
    }

    // Each track's colour as the track list reports it, ARGB.
    std::map<std::string, std::optional<std::uint32_t>> coloursReadBack(LiveProToolsSession& live) {
        std::map<std::string, std::optional<std::uint32_t>> out;
        for (const auto& t : run(live.trackList()))
            out.emplace(t.name, t.color);
        return out;
    }

    static std::uint32_t argbOf(ProToolsPaletteCell cell) {
        return standin::StandInPalette::argb(*standin::StandInPalette::position(cell.row, cell.column));
    }

    void expectCleanSession() {
        EXPECT_TRUE(standin::SessionReadBack::leftovers(session()).empty())
            << ::testing::PrintToString(standin::SessionReadBack::leftovers(session()));
    }

    // The organise step list: reorder with video, colours, then names.
    ImportOutcome organise(const ImportJob& job, ProToolsSessionControlling& live) {
        using Policy = ImportFailurePolicy;
        ImportPipeline::Steps steps = {
            std::make_shared<ReorderTracksStep>("ReorderTracks", ImportRow::applyingMovements,
                                                Policy::logsOnly, true),
            std::make_shared<ColorAndNameTracksStep>("ColorAndNameTracks", ImportRow::coloringTracks,
                                                     Policy::continues, true, false),
            std::make_shared<ColorAndNameTracksStep>("ColorAndNameTracks", ImportRow::applyingNames,
                                                     Policy::continues, false, true),
        };
        ImportPipeline pipeline(
            {ImportRow::applyingMovements, ImportRow::coloringTracks, ImportRow::applyingNames},
            std::move(steps), std::chrono::seconds(15), std::chrono::seconds(1), {}, clock);
        return run(pipeline.run(job, live, nullptr));
    }

    // Template folders Music (Score inside, with the speech track "dialog") and FX (Effects inside), and
    // the sfx track "rain" at the top level.
    ImportJob organiseJob() {
        openLayout({"+Music", "Music/Score", "Music/dialog", "+FX", "FX/Effects", "rain"});
        ImportJob job;
        job.kind = ImportJob::Kind::zedizove;
        job.importsTemplateTracks = false;
        job.templatePath = "/Templates/Post.ptx";
        job.templateTrackNames = std::vector<std::string>{"Music", "Score", "FX", "Effects"};
        job.importSettings = settings;
        projectTrack(job, "dialog", ClipCategory::speech);
        projectTrack(job, "rain", ClipCategory::sfx);
        job.original = job.edited;
        return job;
    }

    ImportSettings settings;
    ScratchFolder scratch;
};

TEST_F(TrackShapingEndToEnd, BothColourRoutesGiveTheSameColoursAndStyledNames) {
    const auto fixture = FixtureWriter::write(PipelineFixtures::dialogFXOld(), scratch.path());
    std::map<std::string, std::optional<std::uint32_t>> coloursByHost[2];
    const standin::ServiceVersion hosts[] = {newest, olderHost};
    for (int i = 0; i < 2; ++i) {
        auto live = importingFacade(hosts[i]);
        openSession([](standin::StandInSession& s) { s.timecodeRate = 25; });
        auto job = importJob(fixture, {"Dialog", "FX"});

        const auto outcome = run(singleAAFPipeline(clock).run(job, *live, nullptr));

        EXPECT_EQ(outcome.progress.completedCount(), static_cast<std::int64_t>(outcome.progress.steps.size()))
            << ::testing::PrintToString(rowStates(outcome));
        EXPECT_THAT(sessionTrackNames(), ElementsAre("Dialog", "Fx")) << "FX in the title-casing style";
        coloursByHost[i] = coloursReadBack(*live);
        expectCleanSession();
    }
    EXPECT_EQ(coloursByHost[0].at("Dialog"), argbOf(speechCell));
    EXPECT_EQ(coloursByHost[0].at("Fx"), argbOf(sfxCell));
    EXPECT_EQ(coloursByHost[0], coloursByHost[1]);
    // The newer host took one set-colour command per cell; the older one was painted in its window.
    EXPECT_EQ(requestsOf(ptsl::CId_SetTrackColor).size(), 2u);
    EXPECT_EQ(withUI([](standin::StandInUserInterface& ui) {
                  return std::count(ui.performed.begin(), ui.performed.end(), "color");
              }),
              3)
        << "the first track alone, then both groups";
}

TEST_F(TrackShapingEndToEnd, ScrambledImportEndsInProjectOrderWithTemplateRoutedTracksLeft) {
    auto live = importingFacade(newest);
    openSession([](standin::StandInSession& s) { s.timecodeRate = 25; });
    // FX cannot be prepared, so the import adds it last: Dialog, Old, FX.
    standin::StagedFault refuseFX;
    refuseFX.kind = standin::StagedFault::Kind::refuseTrack;
    refuseFX.track = "FX";
    standIn.host().stage(ptsl::CId_CreateNewTracks, refuseFX, 0);
    const auto fixture = FixtureWriter::write(PipelineFixtures::dialogFXOld(), scratch.path());
    // Only Old is routed to a template track.
    for (auto& [category, row] : settings.categorySettings.categoryRows)
        row.templateTrack.reset();
    auto job = importJob(fixture, {"FX", "Dialog", "Old"});
    job.templatePath = "/Templates/Post.ptx";
    job.importsTemplateTracks = true;
    job.trackRoutings = {{job.edited.tracks[2].id, "Old Template"}};

    const auto outcome = run(singleAAFPipeline(clock).run(job, *live, nullptr));

    // The session has no template track for Old: its row says it stays as imported.
    for (const auto& step : outcome.progress.steps) {
        if (step.id != "combiningStereo") {
            EXPECT_EQ(step.state, JobProgress::StepState::completed) << step.id;
            continue;
        }
        EXPECT_EQ(step.state, JobProgress::StepState::failed);
        EXPECT_EQ(step.message, "1 of 1 track(s) could not be moved onto the template\u2019s tracks and stay as imported");
        EXPECT_EQ(step.items, (std::vector<IssueItem>{IssueItem{"Old", std::nullopt, std::nullopt}}));
    }
    EXPECT_THAT(log.messages("[Reorder] Desired order", "ptsl"),
                ElementsAre("[Reorder] Desired order: [\"FX\", \"Dialog\"]"));
    // Old, which the template matching takes over, kept its place at the top; FX and Dialog follow in
    // project order.
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Old", "Fx", "Dialog"));
    expectCleanSession();
}

TEST_F(TrackShapingEndToEnd, OrganiseBringsASpeechTrackOutOfTheMusicFolderInCategoryOrder) {
    auto live = facadeFor();
    const auto job = organiseJob();

    const auto outcome = organise(job, *live);

    EXPECT_THAT(rowStates(outcome), ElementsAre(State::completed, State::completed, State::completed));
    // The user's "dialog" and "rain" keep their names: the naming style reaches only names the job makes.
    EXPECT_EQ(
        layout(),
        (Layout{
            {"dialog", ""}, {"Music", ""}, {"Score", "Music"}, {"rain", ""}, {"FX", ""}, {"Effects", "FX"}}));
    EXPECT_THAT(log.messages("[Reorder] Pro Tools has", "ptsl"),
                ElementsAre("[Reorder] Pro Tools has the order: 2 track(s) moved"));
    // Colours before names: the tracks and the template tracks on their category's cell.
    const auto colours = coloursReadBack(*live);
    EXPECT_EQ(colours.at("dialog"), argbOf(speechCell));
    EXPECT_EQ(colours.at("Score"), argbOf(musicCell));
    EXPECT_EQ(colours.at("rain"), argbOf(sfxCell));
    EXPECT_EQ(colours.at("Effects"), argbOf(sfxCell));
    expectCleanSession();
}

TEST_F(TrackShapingEndToEnd, ARefusedMoveLeavesItsTrackAndFailsTheOrderLogOnly) {
    auto live = facadeFor();
    const auto job = organiseJob();
    // The first placement, rain above FX, never lands; dialog's still runs.
    withUI([](standin::StandInUserInterface& ui) { ui.moveLandings = {Landing::stuck}; });

    const auto outcome = organise(job, *live);

    EXPECT_THAT(rowStates(outcome), ElementsAre(State::completed, State::completed, State::completed));
    EXPECT_THAT(log.messages("[Reorder] \"rain\" left where it was: ", "ptsl").size(), 1u);
    EXPECT_THAT(log.messages("[Import] ReorderTracks failed (log only): ", "ptsl").size(), 1u);
    EXPECT_EQ(
        layout(),
        (Layout{
            {"dialog", ""}, {"Music", ""}, {"Score", "Music"}, {"FX", ""}, {"Effects", "FX"}, {"rain", ""}}));
    EXPECT_EQ(coloursReadBack(*live).at("rain"), argbOf(sfxCell)) << "the later steps still ran";
    expectCleanSession();
}

} // namespace
} // namespace kadro::testing
