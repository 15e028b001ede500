// The clip inspector over the real engine, adapter, interaction, transport and project manager: the
// panel's looks, the edit and move sheets, and the host's content, preview, targets and edits.
#include "Kadro2PanelUI/Core/Timeline/TimelineInteraction.h"
#include "Kadro2PanelUI/Core/Timeline/TransportController.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipMetadataPanel.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelHost.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/EditClipMetadataSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/InfoRow.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/PanelActionButton.h"
#include "Kadro2PanelUI/tests/VisualizerFixtures.h"

#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kadro {
namespace {

// Keeps the button order, so one comparison covers which actions exist, their wording and their
// sequence.
std::vector<QString> actionTitles(const std::vector<PanelActionButton*>& buttons) {
    std::vector<QString> out;
    for (auto* b : buttons) out.push_back(b->text());
    return out;
}

// Matches the exact text, so a title with an ellipsis needs the single character U+2026 and not
// three dots. Answers null when no button has the title.
PanelActionButton* actionNamed(const std::vector<PanelActionButton*>& buttons, const QString& title) {
    for (auto* b : buttons)
        if (b->text() == title) return b;
    return nullptr;
}

// Puts a real interaction, transport and window on top of the base fixture's engine, adapter and
// manager. A test first calls makeHost(), then inspect() with a clip of the sketch. Tests that
// need only a panel or a sheet build it directly and leave the host null.
class ClipPanelTest : public testing::VisualizerTest {
protected:
    void SetUp() override {
        VisualizerTest::SetUp();
        // A skip raised in the base SetUp() only leaves that function, so it has to be checked
        // here before the engine is used.
        if (IsSkipped()) return;
        interaction = std::make_shared<TimelineInteraction>(bridgeEngine, [](const std::vector<Uuid>&, const Uuid&) { return true; });
        // Both lookups run when the transport calls them, so it sees the project and the lane
        // mapping of that moment, also after a test has loaded or closed a project.
        transport = std::make_unique<TransportController>(
            bridgeEngine, [this] { return projectOrNull(manager.displayedProject()); },
            [this](const Uuid& lane) { return adapter->trackID(lane); }, viewport, clock);
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        window->show();
    }
    // The window goes first and deletes the hosts it owns, since a host holds a raw pointer to the
    // transport. The transport goes before the base teardown, because its callbacks reach the
    // manager and the adapter.
    void TearDown() override {
        window.reset();
        transport.reset();
        VisualizerTest::TearDown();
    }
    // Each call adds another host to the window and points `host` at the newest; earlier ones live
    // until the window is deleted. With the default argument the callback is empty, and the move
    // sheet then has no button for a new track.
    ClipPanelHost& makeHost(ClipPanelHost::OnCreateTrack onCreate = {}) {
        host = new ClipPanelHost({interaction, &manager, adapter.get(), transport.get(), settings, true,
                                  std::string("Reel.aaf"), std::move(onCreate)},
                                 window.get());
        host->resize(ClipPanelHost::panelWidth, 600);
        return *host;
    }
    // The double click goes to the interaction and not to the host, so refresh() has to follow
    // before a test looks at the host's content or panel.
    void inspect(const EntityID<Clip>& clip) {
        interaction->doubleClick(engineClip(clip));
        host->refresh();
    }
    // An engine clip carries the raw value of the project clip's id, which is how the two are
    // matched across all lanes. Throwing ends the test at once, where a default-made clip would be
    // inspected as if it were real.
    norvi::editor::TrackClip engineClip(const EntityID<Clip>& clip) const {
        for (const auto& lane : bridgeEngine->tracks())
            for (const auto& c : lane.clips)
                if (c.id == clip.rawValue) return c;
        throw std::logic_error("the clip has no engine clip");
    }
    // Builds panel inputs straight from the project, with no host involved. The clip must be in
    // the manager's current project, since the content is dereferenced without a check.
    ClipMetadataPanel::Inputs inputs(const EntityID<Clip>& clip, bool fromAAF, bool readOnly, bool playing) const {
        return {*ClipPanelContent::make(clip, *manager.project(), settings, {}, false), fromAAF, readOnly, playing};
    }

    TimelineViewport viewport;
    std::shared_ptr<TimelineInteraction> interaction;
    std::unique_ptr<TransportController> transport;
    std::unique_ptr<QWidget> window;
    // Owned by the window as its Qt child, so it must not be deleted here and is invalid once the
    // window is reset.
    ClipPanelHost* host = nullptr;
};

// Drives one panel through three states: an imported clip at rest, a session clip that plays, and
// an imported clip that is read-only. The counters run on across all three, so later expectations
// build on the earlier clicks.
TEST_F(ClipPanelTest, ThePanelShowsTheBannerMetadataAndActionsItIsGiven) {
    int previews = 0, pauses = 0, edits = 0, moves = 0, closes = 0;
    ClipMetadataPanel::Actions actions{[&] { ++closes; }, [&] { ++previews; }, [&] { ++pauses; }, [&] { ++edits; },
                                       [&] { ++moves; }};
    ClipMetadataPanel panel(inputs(boomClip, true, false, false), actions);
    panel.resize(320, 900);
    panel.show();
    ASSERT_NE(panel.banner(), nullptr);
    ASSERT_NE(panel.metadataSection(), nullptr);
    const auto values = testing::widgetsOf<InfoRow>(*panel.metadataSection());
    // Fatal on a mismatch, because the rows are read by index below.
    ASSERT_EQ(values.size(), 7);
    // U+26A0 is the warning sign; the U+2014 expected in row 3 is a plain em dash without a
    // warning.
    EXPECT_EQ(static_cast<QLabel&>(values[0]->value()).text(), "\u26A0 missing");
    EXPECT_EQ(static_cast<QLabel&>(values[2]->value()).text(), "Mono");
    EXPECT_EQ(static_cast<QLabel&>(values[3]->value()).text(), "\u2014");
    EXPECT_EQ(actionTitles(panel.actionButtons()), (std::vector<QString>{"Preview", "Edit metadata\u2026", "Move to track\u2026"}));
    // One click on each of the three buttons must give 1, 1, 1: each reaches its own callback and
    // no other.
    for (auto* b : panel.actionButtons()) QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(std::tuple(previews, edits, moves), std::tuple(1, 1, 1));
    QTest::mouseClick(panel.findChild<QToolButton*>("close"), Qt::LeftButton);
    EXPECT_EQ(closes, 1);

    panel.setInputs(inputs(boomClip, false, false, true)); // a session clip, playing
    // Without the AAF flag the banner, the metadata section and the edit action go together, while
    // the playing flag turns Preview into Pause. Moving stays on offer in both states.
    EXPECT_EQ(panel.banner(), nullptr);
    EXPECT_EQ(panel.metadataSection(), nullptr);
    EXPECT_EQ(actionTitles(panel.actionButtons()), (std::vector<QString>{"Pause", "Move to track\u2026"}));
    EXPECT_EQ(panel.actionButtons()[0]->symbol(), "pause.fill");
    QTest::mouseClick(panel.actionButtons()[0], Qt::LeftButton);
    EXPECT_EQ(pauses, 1);

    panel.setInputs(inputs(boomClip, true, true, false)); // read-only
    ASSERT_NE(panel.banner(), nullptr);
    auto* edit = actionNamed(panel.actionButtons(), "Edit metadata\u2026");
    auto* move = actionNamed(panel.actionButtons(), "Move to track\u2026");
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(move->isEnabled());
    // Read-only bars the two actions that change the project; listening changes nothing and stays
    // enabled.
    EXPECT_TRUE(actionNamed(panel.actionButtons(), "Preview")->isEnabled());
    // The pointer is moved over the disabled button first, so that isHot() below has a hover to
    // ignore.
    QTest::mouseMove(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::mouseClick(move, Qt::LeftButton);
    // Still the single clicks of the first state: the disabled buttons passed nothing on.
    EXPECT_EQ(std::tuple(edits, moves), std::tuple(1, 1));
    EXPECT_FALSE(edit->isHot());

    // 36 characters four times make 144, more than two lines hold. A label's text() returns the
    // string it was given, so the line break and the final ellipsis (U+2026) must be in the string
    // itself and not only in what is painted.
    const QString longValue = QString("A recorder name long enough to wrap ").repeated(4);
    std::unique_ptr<InfoRow> cut(InfoRow::text("ORIGINATOR", longValue, Qt::white));
    const QString shown = static_cast<QLabel&>(cut->value()).text();
    EXPECT_EQ(shown.count('\n'), 1) << "two lines";
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
}

// The sheets pass text on exactly as typed, spaces included. Trimming happens behind them: the
// host's save test below types " 21 " and finds "21" in the project.
TEST_F(ClipPanelTest, SheetsHandOverWhatWasTypedAndTargetsAsGiven) {
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> saved;
    int cancelled = 0;
    EditClipMetadataSheet edit([&](const auto& scene, const auto& take) { saved.emplace_back(scene, take); },
                               [&] { ++cancelled; }, "12", "");
    edit.show();
    edit.activateWindow();
    QApplication::setActiveWindow(&edit);
    // The sheet has to be the active window before keys are sent to it; after five seconds without
    // that the test ends here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit, 5000));
    QTest::keyClick(&edit.sceneField(), Qt::Key_Return); // unchanged
    edit.sceneField().setText("  14A ");
    edit.takeField().clear();
    QTest::keyClick(&edit.takeField(), Qt::Key_Return);
    ASSERT_EQ(saved.size(), 2u);
    // Return with nothing typed still saves the starting values. The empty take arrives as an
    // empty string, not as nullopt, and so does the cleared one in the second save.
    EXPECT_EQ(saved[0], (std::pair<std::optional<std::string>, std::optional<std::string>>{"12", ""}));
    EXPECT_EQ(saved[1], (std::pair<std::optional<std::string>, std::optional<std::string>>{"  14A ", ""}));
    QTest::keyClick(&edit.sceneField(), Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);

    std::vector<EntityID<Track>> picked;
    // With no targets and no new-track callback, neither the list nor the button is built, and the
    // explaining text stands alone.
    MoveClipToTrackSheet empty({}, [&](const EntityID<Track>& id) { picked.push_back(id); }, [&] { ++cancelled; }, {});
    EXPECT_EQ(empty.list(), nullptr);
    EXPECT_EQ(empty.createNewButton(), nullptr);
    const auto texts = empty.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](QLabel* l) { return l->text() == MoveClipToTrackSheet::emptyText; }));
    empty.reject(); // Escape
    // The counter is shared with the edit sheet, whose Escape had already made it 1.
    EXPECT_EQ(cancelled, 2);

    int created = 0;
    std::vector<MoveClipToTrackSheet::Target> many;
    // Twenty targets would get only 18 pixels each within the 360 allowed, yet every one must have
    // its button. The colour is ARGB, a red with alpha 0x80, and the swatch must keep that alpha.
    for (int i = 0; i < 20; ++i) many.push_back({EntityID<Track>{Uuid::random()}, "T" + std::to_string(i), 0x80FF0000u});
    MoveClipToTrackSheet list(many, [&](const EntityID<Track>& id) { picked.push_back(id); }, [] {}, [&] { ++created; });
    ASSERT_NE(list.list(), nullptr);
    EXPECT_LE(list.list()->height(), 360);
    ASSERT_EQ(list.targetButtons().size(), 20u);
    EXPECT_EQ(list.targetButtons()[3]->swatch(), 0x80FF0000u);
    list.targetButtons()[3]->click();
    EXPECT_EQ(picked, (std::vector<EntityID<Track>>{many[3].id}));
    ASSERT_NE(list.createNewButton(), nullptr);
    list.createNewButton()->click();
    EXPECT_EQ(created, 1);
}

// The clip is double-clicked once and stays the inspected one throughout. Content, panel and sheet
// therefore come and go with the displayed project alone: present, then gone from the edited
// project, then back when the original is shown.
TEST_F(ClipPanelTest, TheHostFollowsTheInspectedClipAndTheDisplayedProject) {
    makeHost();
    EXPECT_FALSE(host->content());
    interaction->doubleClick(engineClip(boomClip));
    host->refresh();
    ASSERT_TRUE(host->content());
    EXPECT_TRUE(host->isShowingPanel());
    ASSERT_NE(host->panel(), nullptr);
    EXPECT_EQ(host->panel()->inputs().content.clipName, sketch.project.clips[boomClip].name);
    EXPECT_FALSE(host->panel()->inputs().isReadOnly);
    // The sixth row shows the file name that makeHost() gave the host.
    EXPECT_EQ(host->content()->metadataRows[5].value, "Reel.aaf");

    // The clip leaves the displayed project: no panel and no sheet.
    host->openMoveSheet();
    // A sheet has to be open at this point, or the later check that refresh() removed it would
    // prove nothing.
    EXPECT_NE(host->moveSheet(), nullptr);
    auto edited = sketch.project;
    edited.clips.erase(boomClip);
    // The clip has to leave the tracks as well as the clip table, or a placement would point at a
    // clip that is not there.
    for (auto& t : edited.tracks) std::erase_if(t.clips, [&](const PlacedClip& p) { return p.clipID == boomClip; });
    // The untouched sketch goes in as the original beside the edited project, which is why showing
    // the original brings the clip back below.
    manager.load(sketch.project, edited, std::nullopt);
    host->refresh();
    EXPECT_FALSE(host->content());
    EXPECT_FALSE(host->isShowingPanel());
    EXPECT_FALSE(host->sheet());

    // The original shown: its content, read-only, no targets, and a stale sheet changes nothing.
    manager.setShowingOriginal(true);
    quiesce();
    host->refresh();
    ASSERT_TRUE(host->content());
    EXPECT_TRUE(host->panel()->inputs().isReadOnly);
    EXPECT_TRUE(host->moveTargets(*host->content()).empty());
    // The sheet opens even while the project is read-only. It is the save that must be refused, so
    // the undo stack has to stay empty.
    host->openEditSheet();
    ASSERT_NE(host->editSheet(), nullptr);
    host->editSheet()->save();
    EXPECT_EQ(manager.history().undoStack.size(), 0u);
}

// The left and right dialog tracks fold into one lane. The clicked clip has the left clip's place
// but the right clip's id, so its content belongs to dialogR, while the lane and the solo go by
// dialogL.
TEST_F(ClipPanelTest, AFoldedPairReadsStereoPreviewsItsLaneAndIsNoTargetOfItself) {
    makeHost();
    auto shown = engineClip(leftClip); // the folded lane shows the left track's clips
    shown.id = rightClip.rawValue;
    interaction->doubleClick(shown);
    host->refresh();
    const auto content = host->content();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->trackID, dialogR);
    EXPECT_EQ(content->channels, "Stereo");
    // Asking for the right track must find the pair's lane, which is listed under the left track's
    // id.
    const auto lane = host->planLane(dialogR);
    ASSERT_TRUE(lane);
    EXPECT_EQ(lane->trackID, dialogL);

    const auto targets = host->moveTargets(*content);
    std::vector<EntityID<Track>> ids;
    for (const auto& t : targets) ids.push_back(t.id);
    EXPECT_EQ(ids, (std::vector<EntityID<Track>>{boom, effects})) << "no own lane, no video, no stereo music";
    EXPECT_EQ(targets[0].name, "Boom");
    EXPECT_EQ(targets[0].colorARGB, settings.color(ClipCategory::speech));

    // A solo on another lane is set first, so the preview has to replace it and not add to it: the
    // set must hold the dialog lane alone.
    bridgeEngine->toggleSolo(laneOf(music));
    host->preview(*content);
    EXPECT_EQ(bridgeEngine->soloedTrackIDs(), std::unordered_set<Uuid>{laneOf(dialogL)});
    EXPECT_TRUE(bridgeEngine->isPlaying());
    transport->halt();

    QTest::mouseClick(host->panel()->findChild<QToolButton*>("close"), Qt::LeftButton);
    // Closing leaves no solo at all: neither the preview's lane nor the music solo that it
    // replaced.
    EXPECT_TRUE(bridgeEngine->soloedTrackIDs().empty());
    EXPECT_EQ(interaction->inspectedClipID(), std::nullopt);
    // The button ended the inspection in the interaction; the host's panel is checked after the
    // next refresh.
    host->refresh();
    EXPECT_FALSE(host->isShowingPanel());
}

// Covers a preview whose range runs backwards, which must still play, and then a closed project,
// for which the adapter has no plan and the host must do nothing.
TEST_F(ClipPanelTest, WithoutAPlanNothingPreviewsAndNothingIsOffered) {
    makeHost();
    inspect(boomClip);
    auto content = *host->content();
    // From 4 s to 2 s the length would be minus 2 s; the preview must still solo the clip's lane
    // and start.
    content.startSeconds = 4;
    content.endSeconds = 2; // reversed
    host->preview(content);
    EXPECT_TRUE(bridgeEngine->isPlaying());
    EXPECT_EQ(bridgeEngine->soloedTrackIDs(), std::unordered_set<Uuid>{laneOf(boom)});
    // Playback is stopped here so that a playing engine at the end could only come from the second
    // preview.
    transport->halt();

    manager.close();
    quiesce();
    EXPECT_FALSE(adapter->plan());
    // `content` is a copy taken before the close, so the host is asked about a clip that no open
    // project holds.
    EXPECT_TRUE(host->moveTargets(content).empty());
    bridgeEngine->clearAllSolos();
    host->preview(content);
    EXPECT_FALSE(bridgeEngine->isPlaying());
}

// Runs an edit, a move and a new-track request on one host. The first two bring the undo count to
// 1 and then 2; the third only calls back.
TEST_F(ClipPanelTest, SavesMovesAndNewTracksAreUndoSteps) {
    std::vector<std::pair<EntityID<Clip>, std::int64_t>> asked;
    makeHost([&](const EntityID<Clip>& clip, std::int64_t channels) { asked.emplace_back(clip, channels); });
    inspect(boomClip);
    host->openEditSheet();
    ASSERT_NE(host->editSheet(), nullptr);
    EXPECT_EQ(host->editSheet()->sceneField().text(), "");
    host->editSheet()->sceneField().setText(" 21 ");
    host->editSheet()->takeField().setText("2");
    host->editSheet()->save();
    EXPECT_FALSE(host->sheet());
    // Scene and take are saved together and count as one step, not two.
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(manager.project()->clips.at(boomClip).metadataValue("SCENE"), "21");
    host->refresh();
    EXPECT_FALSE(host->panel()->inputs().content.warning());

    host->openMoveSheet();
    ASSERT_NE(host->moveSheet(), nullptr);
    ASSERT_NE(host->moveSheet()->createNewButton(), nullptr);
    host->moveSheet()->targetButtons().back()->click(); // Doors
    EXPECT_EQ(undoSteps(), 2u);
    EXPECT_FALSE(host->sheet());
    quiesce();
    host->refresh();
    EXPECT_EQ(host->content()->trackName, "Doors");

    host->openMoveSheet();
    host->moveSheet()->createNewButton()->click();
    EXPECT_FALSE(host->sheet());
    // The host creates no track itself. It closes the sheet and hands the clip's id and channel
    // count, 1 for this mono clip, to the callback.
    EXPECT_EQ(asked, (std::vector<std::pair<EntityID<Clip>, std::int64_t>>{{boomClip, 1}}));
}

// The clip is inspected in the original but is missing from the edited project, and the host then
// asks for two channels.
TEST_F(ClipPanelTest, ANewTrackForAClipGoneFromTheEditedProjectAsksForTwoChannels) {
    std::vector<std::int64_t> asked;
    makeHost([&](const EntityID<Clip>&, std::int64_t channels) { asked.push_back(channels); });
    auto edited = sketch.project;
    edited.tracks[0].name = "Dialog_L edited";
    edited.clips.erase(effectsClip);
    for (auto& t : edited.tracks) std::erase_if(t.clips, [&](const PlacedClip& p) { return p.clipID == effectsClip; });
    manager.load(sketch.project, edited, std::nullopt);
    manager.setShowingOriginal(true);
    quiesce();
    inspect(effectsClip);
    ASSERT_TRUE(host->content());
    host->openMoveSheet();
    ASSERT_NE(host->moveSheet(), nullptr);
    // The original is read-only, so no track is offered, yet the button for a new track remains.
    EXPECT_TRUE(host->moveSheet()->targetButtons().empty());
    host->moveSheet()->createNewButton()->click();
    EXPECT_EQ(asked, (std::vector<std::int64_t>{2}));

    // A second host over the same state, differing only in having no callback, shows that the
    // button depends on the callback.
    makeHost();
    inspect(effectsClip);
    host->openMoveSheet();
    EXPECT_EQ(host->moveSheet()->createNewButton(), nullptr) << "no new-track callback";
}

TEST_F(ClipPanelTest, ThePanelSlidesInOrFadesUnderReduceMotion) {
    makeHost();
    inspect(boomClip);
    EXPECT_TRUE(host->isVisible());
    // Read straight after inspect(), before the event loop has had time to finish the slide; the
    // wait that follows turns the loop until the panel rests at 0.
    EXPECT_GT(host->panel()->x(), 0) << "entering from the trailing edge";
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->panel()->x() == 0; }, 5000));
    interaction->closeInspector();
    host->refresh();
    // Leaving is animated too, so the host is still visible for a while and its hiding has to be
    // waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host->isVisible(); }, 5000));

    norvi::editor::ReduceMotion::set(true);
    inspect(boomClip);
    // Under reduced motion the panel is in place at once, and further down the host is hidden at
    // once, so neither check waits.
    EXPECT_EQ(host->panel()->x(), 0);
    EXPECT_TRUE(host->isVisible());
    interaction->closeInspector();
    host->refresh();
    EXPECT_FALSE(host->isVisible());
    // The setting is static and outlives the fixture; left on, it would take the slide from later
    // tests in the same process.
    norvi::editor::ReduceMotion::set(false);
}

// Nine mono tracks beside a mono clip's own: each is offered while it has room where the clip plays;
// once each holds a clip there, the sheet says so rather than that none is compatible. A stereo clip
// is offered no mono track that holds clips.
TEST_F(ClipPanelTest, NineMonoTracksAreOfferedToAMonoClipOrTheSheetSaysWhyNot) {
    testing::ProjectSketch nine;
    const auto own = nine.track("Boom", ClipCategory::speech);
    // Start and length: this clip covers 48000 to 96000. The clips put on the DX tracks at first
    // begin at 480000, clear of it; those added later cover 60000 to 61000 and fall inside.
    const auto mono = nine.clip(own, 48000, 48000);
    const auto scoreTrack = nine.track("Score", ClipCategory::music, 2);
    const auto stereo = nine.clip(scoreTrack, 48000, 48000, 2);
    std::vector<EntityID<Track>> monoTracks;
    for (int i = 1; i <= 9; ++i) {
        monoTracks.push_back(nine.track("DX " + std::to_string(i), ClipCategory::speech));
        nine.clip(monoTracks.back(), 480000, 1000); // elsewhere on the timeline
    }
    sketch = nine;
    loadSketch();
    makeHost();
    // Reads whichever move sheet is open at the time of the call, so one must be open.
    const auto targetIDs = [&] {
        std::vector<EntityID<Track>> ids;
        for (const auto& t : host->moveSheet()->targets()) ids.push_back(t.id);
        return ids;
    };

    inspect(mono);
    host->openMoveSheet();
    ASSERT_NE(host->moveSheet(), nullptr);
    // Boom, the clip's own track, and the two-channel Score are left out; the nine others come in
    // track order.
    EXPECT_EQ(targetIDs(), monoTracks);

    inspect(stereo);
    host->openMoveSheet();
    ASSERT_NE(host->moveSheet(), nullptr);
    // The time from 48000 to 96000 is free on all nine DX tracks, but each holds a clip at 480000,
    // and that alone rules it out for a stereo clip.
    EXPECT_TRUE(host->moveSheet()->targets().empty());
    ASSERT_NE(host->moveSheet()->emptyLabel(), nullptr);
    EXPECT_EQ(host->moveSheet()->emptyLabel()->text(), MoveClipToTrackSheet::emptyText);

    for (const auto& track : monoTracks) nine.clip(track, 60000, 1000); // inside the mono clip's time
    // The sketch is a copy of `nine`, so clips added since the first load count only after it is
    // assigned and loaded again.
    sketch = nine;
    loadSketch();
    inspect(mono);
    host->openMoveSheet();
    ASSERT_NE(host->moveSheet(), nullptr);
    EXPECT_TRUE(host->moveSheet()->targets().empty());
    ASSERT_NE(host->moveSheet()->emptyLabel(), nullptr);
    // Not the general text of the stereo case: these tracks would fit by their channels and are
    // only taken at that time.
    EXPECT_EQ(host->moveSheet()->emptyLabel()->text(),
              QString("Every other mono track already has a clip where this one plays."));
}

} // namespace
} // namespace kadro
