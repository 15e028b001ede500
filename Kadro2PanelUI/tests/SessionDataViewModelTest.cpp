// The session-data step's model over the real project manager and session-data store: destinations,
// selection, assignment with its re-categorisation, the live template-track reads and the option commits.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataViewModel.h"
#include "Kadro2PanelUI/tests/SessionDataStepFixture.h"

#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Managers/SessionDataStore.h"
#include "KadroShared/Core/Managers/SettingsWriter.h"
#include "KadroShared/Models/Settings/TrackPaint.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

#include <stdexcept>
#include <thread>

namespace kadro {
namespace {

using StepModel = SessionDataViewModel;
using Destination = MatchTemplateRows::Destination;
using Click = MatchTemplateRows::ClickKind;
using TracksState = StepModel::TemplateTracksState;

using PendingListing = testing::StepTrackReads;

std::vector<TemplateTrack> namedTracks(std::initializer_list<const char*> names) {
    std::vector<TemplateTrack> out;
    for (const char* n : names)
        out.push_back({n, std::nullopt, TemplateTrack::Kind::audio, std::nullopt});
    return out;
}

void turnMainLoop() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// The store saves on a worker: waits until its writes are on disk.
void drainWrites() {
    while (SettingsWriter::shared().pending() > 0)
        std::this_thread::yield();
    turnMainLoop();
}

class SessionDataViewModelTest : public ::testing::Test {
protected:
    void TearDown() override { drainWrites(); }

    SessionDataViewModelTest() {
        // Speech routes to "DX" and pairs mono tracks; music routes to "MX".
        settings.categorySettings.categoryRows[ClipCategory::speech] = {std::nullopt, std::nullopt, std::nullopt, "DX", true};
        settings.categorySettings.categoryRows[ClipCategory::music] = {std::nullopt, std::nullopt, std::nullopt, "MX", false};
    }

    // Tracks of the given names and categories, loaded into the manager.
    void load(const std::vector<std::pair<std::string, ClipCategory>>& tracks) {
        std::vector<StepTrack> named;
        for (const auto& [name, category] : tracks)
            named.emplace_back(name, category, "");
        const auto p = stepProject(named);
        manager.load(p, p, std::nullopt);
    }
    EntityID<Track> id(std::size_t index) const { return manager.project()->tracks[index].id; }
    std::vector<EntityID<Track>> rowIDs() const {
        std::vector<EntityID<Track>> ids;
        for (const auto& r : model->rows())
            ids.push_back(r.id);
        return ids;
    }
    void loadTemplate(std::vector<TemplateTrack> tracks) {
        model->enterFromVisualizer(std::nullopt, std::nullopt);
        turnMainLoop();
        listing.promises.back().resume(std::move(tracks));
        turnMainLoop();
    }

    testing::ScratchFolder scratch;
    ImportSettings settings;
    ProjectManager manager{[this] { return settings.categorySettings; }};
    SessionDataStore store{scratch.path()};
    PendingListing listing;
    std::shared_ptr<StepModel> model =
        std::make_shared<StepModel>(manager, store, listing, [this] { return settings; });
    testing::LogCapture log;
};

TEST_F(SessionDataViewModelTest, WithoutProjectRowsAreEmptyAtFortyEightKilohertz) {
    EXPECT_TRUE(model->rows().empty());
    EXPECT_EQ(model->sampleRate(), 48000);
    EXPECT_EQ(model->templateTracks(), TracksState::loaded({}));
    EXPECT_EQ(model->stepTotal(), 2);
    EXPECT_TRUE(listing.promises.empty()); // no read until the step is entered
}

TEST_F(SessionDataViewModelTest, DestinationFollowsRoutingsDefaultsAndTheLoadedNames) {
    load({{"Dia_L", ClipCategory::speech}, {"Dia_R", ClipCategory::speech}, {"Score", ClipCategory::music}});
    const auto rows = model->rows();
    ASSERT_EQ(rows.size(), 2u); // the pair is one row
    const auto& pair = rows[0];
    const auto& score = rows[1];
    // the category default; before any read the empty loaded list has none of the names
    EXPECT_EQ(model->destination(pair), Destination::onTemplate("DX", true));
    loadTemplate(namedTracks({"DX", "MX"}));
    EXPECT_EQ(model->destination(pair), Destination::onTemplate("DX", false));
    model->assign("Bus 2", score.id);
    EXPECT_EQ(model->destination(model->rows()[1]), Destination::onTemplate("Bus 2", true));
    model->assign(std::nullopt, pair.id); // an explicit new track beats the default
    EXPECT_EQ(model->destination(pair), Destination::newTrack());

    // in organise mode nothing is missing, and after a failed read neither
    model->enterFromVisualizer(StepModel::Mode::zedizove, std::nullopt);
    turnMainLoop();
    listing.promises.back().resume(namedTracks({"DX"}));
    turnMainLoop();
    EXPECT_EQ(model->destination(model->rows()[1]), Destination::onTemplate("Bus 2", false));
    model->enterFromVisualizer(StepModel::Mode::importAAF, std::nullopt);
    turnMainLoop();
    listing.promises.back().fail(std::make_exception_ptr(std::runtime_error("gone")));
    turnMainLoop();
    model->assign("Bus 2", score.id);
    EXPECT_EQ(model->destination(model->rows()[1]), Destination::onTemplate("Bus 2", false));
}

TEST_F(SessionDataViewModelTest, SecondMemberRoutingServesThePair) {
    load({{"Dia_L", ClipCategory::speech}, {"Dia_R", ClipCategory::speech}});
    // route only the right member through a row of its own: a music-only view of the same ids
    settings.categorySettings.categoryRows[ClipCategory::speech].isMonoToStereo = false;
    model->assign("Boom", id(1));
    settings.categorySettings.categoryRows[ClipCategory::speech].isMonoToStereo = true;
    EXPECT_EQ(model->destination(model->rows()[0]).templateTrack->name, "Boom");
}

TEST_F(SessionDataViewModelTest, ClicksSelectToggleAndExtendFromTheAnchor) {
    load({{"A", ClipCategory::music}, {"B", ClipCategory::music}, {"C", ClipCategory::music},
          {"D", ClipCategory::music}, {"E", ClipCategory::music}});
    const auto ids = rowIDs();
    using Set = std::unordered_set<EntityID<Track>>;

    model->click(ids[1], Click::extend); // no anchor: a plain click
    EXPECT_EQ(model->selection(), Set{ids[1]});
    model->click(ids[4], Click::toggle);
    EXPECT_EQ(model->selection(), (Set{ids[1], ids[4]}));
    model->click(ids[2], Click::extend); // from row 5 up to row 3, the anchor stays at row 5
    EXPECT_EQ(model->selection(), (Set{ids[1], ids[2], ids[3], ids[4]}));
    model->click(ids[0], Click::extend);
    EXPECT_EQ(model->selection(), (Set{ids[0], ids[1], ids[2], ids[3], ids[4]}));
    model->click(ids[4], Click::toggle);
    EXPECT_EQ(model->selection().size(), 4u);
    model->click(ids[3], Click::plain);
    EXPECT_EQ(model->selection(), Set{ids[3]});

    // an anchor that is no longer among the rows
    model->click(ids[0], Click::plain);
    manager.deleteTracks({ids[0]});
    model->click(ids[2], Click::extend);
    EXPECT_EQ(model->selection(), Set{ids[2]});
}

TEST_F(SessionDataViewModelTest, AssignmentsReachTheSelectionOrTheRowAlone) {
    load({{"A", ClipCategory::music}, {"B", ClipCategory::music}, {"C", ClipCategory::music}});
    const auto ids = rowIDs();
    model->click(ids[0], Click::plain);
    model->assign("MX 1", ids[0]); // a selection of one
    EXPECT_EQ(model->trackRoutings().size(), 1u);
    model->click(ids[1], Click::toggle);
    model->assign("MX 2", ids[1]); // two selected: both
    EXPECT_EQ(model->trackRoutings().at(ids[0]), "MX 2");
    EXPECT_EQ(model->trackRoutings().at(ids[1]), "MX 2");
    EXPECT_EQ(model->contextTargetCount(ids[0]), 2u);
    EXPECT_EQ(model->contextTargetCount(ids[2]), 1u);

    model->assignFromContextMenu(std::nullopt, ids[2]); // unselected: the selection goes
    EXPECT_EQ(model->selection(), std::unordered_set<EntityID<Track>>{ids[2]});
    EXPECT_EQ(model->trackRoutings().at(ids[2]), "");
    EXPECT_EQ(model->trackRoutings().at(ids[0]), "MX 2");
}

TEST_F(SessionDataViewModelTest, PickingAnotherCategorysTrackRecategorisesAsAnUndoableEdit) {
    load({{"Score", ClipCategory::music}, {"Host", ClipCategory::music}});
    const auto before = *manager.project();
    const auto score = id(0);
    int changes = 0;
    model->observe([&] { ++changes; });

    model->assign("DX", score);

    EXPECT_EQ(manager.project()->track(score)->category, ClipCategory::speech);
    EXPECT_EQ(manager.project()->track(id(1))->category, ClipCategory::music);
    EXPECT_GT(changes, 1); // the project's change reaches the model's observers
    ASSERT_FALSE(manager.history().undoStack.empty());
    EXPECT_EQ(manager.history().undoStack.back(), before); // undo brings the music track back
    EXPECT_EQ(model->trackRoutings().at(score), "DX");     // routings survive project edits
}

// A dialogue track the analysis named, sent onto another category's track, lands under that category's
// name; the rows show the names that land, the dialogue family numbered from 1 again. The history keeps the
// names before.
TEST_F(SessionDataViewModelTest, ARecategorisedTrackShowsTheNameItLandsUnder) {
    load({{"Sync Dialogue 1", ClipCategory::speech},
          {"Sync Dialogue 2", ClipCategory::speech},
          {"Score", ClipCategory::music}});
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& row : model->rows())
            out.push_back(row.name);
        return out;
    };
    loadTemplate(namedTracks({"DX", "MX"}));
    EXPECT_THAT(names(), ::testing::ElementsAre("Sync Dialogue 1", "Sync Dialogue 2", "Score"));

    model->assign("MX", id(0));
    EXPECT_THAT(names(), ::testing::ElementsAre("Sync Dialogue 1", "Music 1", "Score"));
    const auto moved = manager.project()->tracks[1];
    EXPECT_EQ(moved.category, ClipCategory::music);
    EXPECT_EQ(moved.name, "MUSIC 1");
    ASSERT_FALSE(manager.history().undoStack.empty());
    EXPECT_EQ(manager.history().undoStack.back().tracks[0].name, "Sync Dialogue 1");
}

TEST_F(SessionDataViewModelTest, ReadsPublishOnlyTheNewestAndFailuresLeaveDefaults) {
    model->enterFromVisualizer(StepModel::Mode::importAAF, true);
    EXPECT_EQ(model->templateTracks(), TracksState::loading());
    EXPECT_EQ(model->menuTracks(), std::nullopt);
    EXPECT_FALSE(model->canRefresh());
    EXPECT_EQ(model->stepTotal(), 3);
    turnMainLoop();
    model->refresh(); // while loading: nothing
    turnMainLoop();
    EXPECT_EQ(listing.promises.size(), 1u);

    model->enterFromVisualizer(std::nullopt, std::nullopt); // supersedes the first read
    turnMainLoop();
    listing.promises[1].resume(namedTracks({"Second"}));
    listing.promises[0].resume(namedTracks({"First"}));
    turnMainLoop();
    EXPECT_EQ(model->templateTracks(), TracksState::loaded(namedTracks({"Second"})));

    model->refresh();
    turnMainLoop();
    listing.promises.back().fail(std::make_exception_ptr(std::runtime_error("Pro Tools is not running")));
    turnMainLoop();
    EXPECT_EQ(model->templateTracks(), TracksState::failed("Pro Tools is not running"));
    EXPECT_EQ(model->menuTracks(), std::vector<TemplateTrack>{});
    EXPECT_EQ(model->failureHint(), "Pro Tools not reachable \u2014 showing the defaults");
    EXPECT_EQ(log.messages("[MatchTemplate] Could not read the Pro Tools tracks: Pro Tools is not running", "ptsl").size(),
              1u);

    model->refresh();
    turnMainLoop();
    model->reset(); // cancels the read in flight
    listing.promises.back().resume(namedTracks({"Late"}));
    turnMainLoop();
    EXPECT_EQ(model->templateTracks(), TracksState::loaded({}));
}

TEST_F(SessionDataViewModelTest, EnteringKeepsRoutingsOnlyWhenOrganising) {
    load({{"A", ClipCategory::music}});
    model->assign("MX", id(0));
    model->enterFromVisualizer(StepModel::Mode::zedizove, false);
    EXPECT_EQ(model->trackRoutings().size(), 1u);
    model->enterFromVisualizer(StepModel::Mode::importAAF, false);
    EXPECT_TRUE(model->trackRoutings().empty());
}

// An organise of a session that holds the template's own tracks: every swatch shows the colour the
// colour step leaves: a template track the settings name in its category's colour, one they do not
// name in its own, a folder of one category's template tracks in that category's colour.
TEST_F(SessionDataViewModelTest, OrganiseSwatchesShowTheColoursTheTracksLandIn) {
    constexpr std::uint32_t syncColour = 0xFFBE8911u, dxOwnColour = 0xFF4A90D9u;
    using Kind = TemplateTrack::Kind;
    const std::uint32_t speech =
        TrackPaint::ofCategory(settings.categorySettings, settings.colorStyle, ClipCategory::speech).argb();
    ASSERT_NE(speech, 0u);
    ASSERT_NE(speech, syncColour);
    load({{"DX", ClipCategory::speech},
          {"Sync Dialogue", ClipCategory::speech},
          {"Lav 1", ClipCategory::speech}});
    model->enterFromVisualizer(StepModel::Mode::zedizove, false);
    turnMainLoop();
    listing.promises.back().resume(
        std::vector<TemplateTrack>{{"Dialogue", std::nullopt, Kind::folder, std::nullopt},
                                   {"DX", dxOwnColour, Kind::audio, "Dialogue"},
                                   {"Sync Dialogue", syncColour, Kind::audio, "Dialogue"},
                                   {"Verb", std::nullopt, Kind::other, std::nullopt}});
    turnMainLoop();

    const auto rows = model->rows();
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        const char* what;
        std::uint32_t swatch;
        std::uint32_t destination;
    } expected[] = {
        {"DX: named by the speech row", speech, speech},
        {"Sync Dialogue: the template's own colour", syncColour, syncColour},
        {"Lav 1: its category's, onto DX", speech, speech},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].colorARGB, expected[i].swatch) << expected[i].what;
        EXPECT_EQ(model->destinationColour(rows[i]), expected[i].destination) << expected[i].what;
    }
    model->assign("Sync Dialogue", rows[2].id);
    EXPECT_EQ(model->destinationColour(model->rows()[2]), syncColour);
    model->assign(std::nullopt, rows[2].id);
    EXPECT_EQ(model->destinationColour(model->rows()[2]), 0u);

    std::vector<std::optional<std::uint32_t>> menu;
    const auto menuTracks = model->menuTracks();
    ASSERT_TRUE(menuTracks);
    for (const auto& t : *menuTracks)
        menu.push_back(t.colorARGB);
    EXPECT_THAT(menu, ::testing::ElementsAre(speech, speech, syncColour, std::nullopt));
}

TEST_F(SessionDataViewModelTest, HandleSizeAndStartTimecodeCommitThroughTheStore) {
    struct Case {
        const char* text;
        bool taken;
        std::int64_t stored;
    };
    for (const auto& c : std::vector<Case>{{" 250 ", true, 250}, {"-1", false, 250}, {"10000001", false, 250},
                                          {"ten", false, 250}, {"", false, 250}, {"0", true, 0},
                                          {"10000000", true, 10000000}}) {
        EXPECT_EQ(model->commitHandleSize(c.text), c.taken) << c.text;
        EXPECT_EQ(model->sessionData().handleSizeMilliseconds, c.stored) << c.text;
    }
    model->commitMappedStart({1, 2, 3, 4});
    EXPECT_EQ(model->sessionData().mappedStartTimecode, "01:02:03:04");
    drainWrites();
    EXPECT_EQ(SessionDataStore::load(scratch.path()), model->sessionData()); // saved
}

// Before an import each row's dot is the colour its track lands in: the template track's it goes
// onto, else its own (a new track, a template track the session lacks, the template switched off).
TEST_F(SessionDataViewModelTest, ImportDotsShowTheColourTheTracksLandIn) {
    using Kind = TemplateTrack::Kind;
    settings.categorySettings.bucketRows = CategorySettings::factory().bucketRows;
    const auto& cats = settings.categorySettings;
    const std::uint32_t speech = TrackPaint::ofCategory(cats, settings.colorStyle, ClipCategory::speech).argb();
    const std::uint32_t sync =
        TrackPaint::ofBucket(cats, settings.colorStyle, "dx-sync-dialogue", ClipCategory::speech).argb();
    const std::uint32_t music = TrackPaint::ofCategory(cats, settings.colorStyle, ClipCategory::music).argb();
    ASSERT_NE(sync, speech);
    load({{"Boom", ClipCategory::speech}, {"Lav", ClipCategory::speech}, {"Score", ClipCategory::music}});
    loadTemplate({{"DX", std::nullopt, Kind::audio, std::nullopt},
                  {"Sync Dialogue", 0xFF123456u, Kind::audio, std::nullopt}});
    model->assign("Sync Dialogue", id(1));

    auto dots = [&] {
        std::vector<std::uint32_t> out;
        for (const auto& row : model->rows())
            out.push_back(model->landedColour(row));
        return out;
    };
    const auto rows = model->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].colorARGB, speech); // the category's, which is not what lands
    // Boom onto DX, Lav onto Sync Dialogue (the settings' cell, not the template's own), Score's MX missing.
    EXPECT_THAT(dots(), ::testing::ElementsAre(speech, sync, music));
    model->assign(std::nullopt, id(1));
    EXPECT_THAT(dots(), ::testing::ElementsAre(speech, speech, music));
    model->assign("Sync Dialogue", id(1));
    model->setImportsTemplateTracks(false);
    EXPECT_THAT(dots(), ::testing::ElementsAre(speech, speech, music));
}

// An import's rows leave out the empty tracks the job deletes: not those the session already holds.
TEST_F(SessionDataViewModelTest, ImportRowsLeaveOutTheEmptyTracksTheJobDeletes) {
    load({{"A1", ClipCategory::speech}, {"A2", ClipCategory::speech}, {"DX", ClipCategory::speech}});
    Project p = *manager.project();
    p.tracks[1].clips.clear();
    p.tracks[2].clips.clear();
    manager.load(p, p, std::nullopt);
    loadTemplate(namedTracks({"DX"}));
    std::vector<std::string> names;
    for (const auto& row : model->rows())
        names.push_back(row.name);
    EXPECT_THAT(names, ::testing::ElementsAre("A1", "DX"));
    model->enterFromVisualizer(StepModel::Mode::zedizove, false); // an organise deletes none
    EXPECT_EQ(model->rows().size(), 3u);
}

} // namespace
} // namespace kadro
