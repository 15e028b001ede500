// The track actions over the real project manager, adapter and engine: the header menu's rows, titles,
// submenu and handlers, and every commit as edits of the project manager.
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActions.h"
#include "Kadro2PanelUI/tests/VisualizerFixtures.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace kadro {
namespace {

using Set = std::unordered_set<Uuid>;

// Puts the track actions over the manager, adapter and engine of the base class. The tests ask for
// a header menu, run its handlers or commit a request, and then check the project, the undo steps
// and the selected lanes.
class TrackActionsTest : public testing::VisualizerTest {
protected:
    void SetUp() override {
        VisualizerTest::SetUp();
        // A skip in the base SetUp returns here as an ordinary call would, so it has to be asked
        // for. Going on would dereference an adapter that may not have been made.
        if (IsSkipped()) return;
        // The settings are given as a function, so a test can replace them after this point and
        // the next menu uses the new ones.
        actions = std::make_unique<TrackActions>(manager, *adapter, bridgeEngine, [this] { return settings; });
    }
    std::vector<std::string> titles(const std::vector<TrackMenuItem>& items) const {
        std::vector<std::string> out;
        for (const auto& item : items) out.push_back(item.title);
        return out;
    }
    // Returns a reference into the given list, so the list must stay alive and unchanged while the
    // item is used. A missing title throws, which fails the test with the title in the message.
    const TrackMenuItem& item(const std::vector<TrackMenuItem>& items, const std::string& title) const {
        for (const auto& i : items)
            if (i.title == title) return i;
        throw std::logic_error("no item " + title);
    }
    void select(std::initializer_list<EntityID<Track>> tracks) {
        // Cleared first, because toggling a lane that is still selected would remove it.
        bridgeEngine->selectTrack(std::nullopt);
        for (const auto& t : tracks) bridgeEngine->toggleTrackSelection(laneOf(t));
    }
    void settleEdits() { quiesce(); }

    std::unique_ptr<TrackActions> actions;
};

// The result has three outcomes: an empty optional means the click was not handled, an empty list
// means it was consumed with no menu, and a filled list is a menu. Neither of the first two may
// change the selection.
TEST_F(TrackActionsTest, TheOriginalProjectConsumesTheClickAndLanesWithoutRowsAreNotHandled) {
    auto edited = sketch.project;
    // The edited project has to differ from the original for there to be two versions to switch
    // between.
    edited.tracks[4].name = "Doors edited";
    manager.load(sketch.project, edited, std::nullopt);
    quiesce();
    select({boom});
    const Set selected = bridgeEngine->selectedTrackIDs();
    manager.setShowingOriginal(true);
    quiesce();
    const auto consumed = actions->headerMenu(bridgeEngine->tracks()[0].id);
    ASSERT_TRUE(consumed);
    EXPECT_TRUE(consumed->empty()) << "consumed without a menu";
    EXPECT_EQ(bridgeEngine->selectedTrackIDs(), selected);

    manager.setShowingOriginal(false);
    quiesce();
    select({boom});
    EXPECT_FALSE(actions->headerMenu(Uuid::random())) << "a lane that shows no track";
    EXPECT_EQ(bridgeEngine->selectedTrackIDs(), Set{laneOf(boom)});
}

// Pressing a header outside the selection drops the three selected lanes and selects the pressed
// one. The rows therefore carry no count.
TEST_F(TrackActionsTest, AnUnselectedHeaderActsAloneAndSelectsItsLane) {
    select({boom, music, effects});
    const auto items = actions->headerMenu(laneOf(dialogL));
    ASSERT_TRUE(items);
    EXPECT_EQ(titles(*items), (std::vector<std::string>{"Rename", "Delete", "Change category"}));
    EXPECT_EQ(bridgeEngine->selectedTrackIDs(), Set{laneOf(dialogL)});
    EXPECT_EQ(item(*items, "Rename").symbol, "pencil");
    EXPECT_TRUE(item(*items, "Delete").isDestructive);
    EXPECT_EQ(item(*items, "Delete").symbol, "trash");

    const auto& category = item(*items, "Change category");
    EXPECT_EQ(category.symbol, "tag");
    EXPECT_EQ(titles(category.submenu), (std::vector<std::string>{"DX", "MX", "FX"}));
    EXPECT_EQ(category.submenu[0].swatch, 0xFFBC000Du);
    EXPECT_EQ(category.submenu[1].swatch, 0xFF2EC60Fu);
    EXPECT_EQ(category.submenu[2].swatch, 0xFF2184FCu);
    EXPECT_TRUE(category.submenu[0].isChecked) << "the pressed track is speech";
    EXPECT_FALSE(category.submenu[1].isChecked);

    // The handler renames nothing itself. It leaves a request with the track and its starting
    // name, which a dialog would later commit.
    item(*items, "Rename").handler();
    ASSERT_TRUE(actions->singleRename());
    EXPECT_EQ(actions->singleRename()->trackID, dialogL);
    EXPECT_EQ(actions->singleRename()->name, "Dialog") << "the folded lane's name";
}

// Pressing a header inside the selection keeps the whole selection and puts its size in the
// titles.
TEST_F(TrackActionsTest, ThreeSelectedRowsCarryTheCountAndDeleteEveryMemberInOneStep) {
    select({dialogL, boom, music});
    const auto items = actions->headerMenu(laneOf(boom));
    ASSERT_TRUE(items);
    EXPECT_EQ(titles(*items), (std::vector<std::string>{"Rename 3 Tracks\u2026", "Delete 3 Tracks", "Change category"}));

    item(*items, "Rename 3 Tracks\u2026").handler();
    ASSERT_TRUE(actions->batchRename());
    const auto& batch = *actions->batchRename();
    EXPECT_EQ(batch.trackIDs, (std::vector<EntityID<Track>>{dialogL, boom, music}));
    EXPECT_EQ(batch.names, (std::vector<std::string>{"Dialog_L", "Boom", "Score"}));
    // The rename works on single tracks: Dialog_R counts as another track here, although it shares
    // a lane with the selected Dialog_L.
    EXPECT_EQ(batch.others, (std::vector<std::string>{"Dialog_R", "Doors", "Picture"}));

    item(*items, "Delete 3 Tracks").handler();
    EXPECT_EQ(undoSteps(), 1u);
    // Deletion works on whole lanes. Three lanes are selected, but four of the six tracks go,
    // because the folded dialog lane takes Dialog_R with it.
    EXPECT_EQ(testing::ProjectSketch::trackNames(*manager.project()), (std::vector<std::string>{"Doors", "Picture"}));
}

// A mixed selection counts all rows in its titles, while each action leaves out the tracks it does
// not apply to. Renaming skips the video track, which leaves one name and so the single dialog
// instead of the batch one.
TEST_F(TrackActionsTest, AVideoRowAndAnAudioRowActTogetherWhereEachMay) {
    select({boom, picture});
    auto items = actions->headerMenu(laneOf(boom));
    ASSERT_TRUE(items);
    EXPECT_EQ(item(*items, "Rename 2 Tracks\u2026").symbol, "pencil");
    item(*items, "Rename 2 Tracks\u2026").handler();
    EXPECT_FALSE(actions->batchRename());
    ASSERT_TRUE(actions->singleRename()) << "one non-video row renames alone";
    EXPECT_EQ(actions->singleRename()->trackID, boom);

    item(*items, "Change category").submenu[1].handler(); // MX
    // The music category reaches the audio track and passes over the video track, and the change
    // is one undo step.
    EXPECT_EQ(trackNow(boom).category, ClipCategory::music);
    EXPECT_EQ(trackNow(picture).category, ClipCategory::video);
    EXPECT_EQ(undoSteps(), 1u);
    // Lets the engine catch up with the edit before lanes are looked up and selected again.
    settleEdits();

    select({boom, picture});
    items = actions->headerMenu(laneOf(picture));
    ASSERT_TRUE(items);
    EXPECT_EQ(titles(*items), (std::vector<std::string>{"Rename 2 Tracks\u2026", "Delete 2 Tracks"}))
        << "no category item on a video row";
}

TEST_F(TrackActionsTest, TheSubmenuFollowsTheSettingsAndChecksNothingForATrackOutsideTheProject) {
    settings = settings.renaming(ClipCategory::speech, "Dialogue").coloring(ClipCategory::speech, 0xFF7A000B);
    auto items = actions->headerMenu(laneOf(music));
    ASSERT_TRUE(items);
    // A reference into items, which is good until items is assigned again below. The later check
    // therefore looks the submenu up anew.
    const auto& submenu = item(*items, "Change category").submenu;
    EXPECT_EQ(submenu[0].title, "Dialogue");
    EXPECT_EQ(submenu[0].swatch, 0xFF7A000Bu);
    EXPECT_TRUE(submenu[1].isChecked);

    // The edited project loses the track while the engine still shows its lane.
    const Uuid lane = laneOf(effects);
    manager.deleteTracks({effects});
    // Asked without waiting in between, as quiesce() would let the engine drop the lane and there
    // would be no header left to press.
    items = actions->headerMenu(lane);
    ASSERT_TRUE(items);
    for (const auto& entry : item(*items, "Change category").submenu) EXPECT_FALSE(entry.isChecked) << entry.title;
}

// A menu can stay open longer than the actions it came from. Its handlers must notice that the
// object is gone, so running Delete leaves all six tracks and no undo step.
TEST_F(TrackActionsTest, HandlersOutlivingTheActionsDoNothing) {
    const auto items = actions->headerMenu(laneOf(boom));
    ASSERT_TRUE(items);
    actions.reset();
    item(*items, "Delete").handler();
    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_EQ(manager.project()->tracks.size(), 6u);
}

TEST_F(TrackActionsTest, TheMenuPopsUpWithoutBlockingAndClosesAway) {
    QWidget view;
    view.resize(400, 300);
    view.show();
    const QPointF at(20, 30);
    QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // The return value tells whether the press was handled. The menu is made as a child of the
    // view, which is how the test finds it, and the call comes back while the menu is still open.
    EXPECT_TRUE(actions->showHeaderMenu(laneOf(boom), press, view));
    auto* menu = view.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
    const auto entries = menu->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1]->text(), "Delete");
    EXPECT_TRUE(entries[1]->property("destructive").toBool());
    ASSERT_NE(entries[2]->menu(), nullptr);
    EXPECT_TRUE(entries[2]->menu()->actions()[0]->isChecked());
    // The pointer turns null when the menu is destroyed, so the wait below proves that closing
    // deletes the menu and does not merely hide it.
    QPointer<QMenu> gone = menu;
    menu->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 5000));
    EXPECT_FALSE(actions->showHeaderMenu(Uuid::random(), press, view));
}

TEST_F(TrackActionsTest, RenamesTrimSkipBlanksAndRecordOnlyChanges) {
    actions->rename({boom});
    // A copy, because each commit clears the pending request. The same request can then be
    // committed again with other names.
    auto request = *actions->singleRename();
    // A name of white space closes the dialog and records nothing, so a blank rename acts like
    // cancelling.
    actions->commitRename(request, "   \n");
    EXPECT_FALSE(actions->singleRename());
    EXPECT_EQ(undoSteps(), 0u);
    actions->commitRename(request, "Boom");
    EXPECT_EQ(undoSteps(), 0u) << "an unchanged name";
    actions->commitRename(request, "  Boom Op \t");
    EXPECT_EQ(trackNow(boom).name, "Boom Op");
    EXPECT_EQ(undoSteps(), 1u);

    actions->rename({});
    // An id that is not in the project still opens a request, in contrast to the batch, which
    // drops such ids.
    actions->rename({EntityID<Track>{Uuid::random()}});
    ASSERT_TRUE(actions->singleRename());
    EXPECT_EQ(actions->singleRename()->name, "") << "an id outside the project starts blank";
}

// The ids arrive out of order and with one unknown. The request leaves out the unknown one and
// lists the other five in project order, which is why index 1 below is Dialog_R and index 3 is the
// music track.
TEST_F(TrackActionsTest, ABatchRenamesExactlyTheChangedTracksInOneStep) {
    actions->rename({music, dialogR, boom, effects, dialogL, EntityID<Track>{Uuid::random()}});
    ASSERT_TRUE(actions->batchRename());
    const auto request = *actions->batchRename();
    ASSERT_EQ(request.trackIDs.size(), 5u);
    EXPECT_EQ(request.others, (std::vector<std::string>{"Picture"}));

    // Committing the names as they were closes the request without an undo step.
    actions->commitBatchRename(request, request.names);
    EXPECT_FALSE(actions->batchRename());
    EXPECT_EQ(undoSteps(), 0u);

    auto names = request.names;
    names[1] = "Dialog_R2";
    names[3] = "Score 2";
    actions->commitBatchRename(request, names);
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(testing::ProjectSketch::trackNames(*manager.project()),
              (std::vector<std::string>{"Dialog_L", "Dialog_R2", "Boom", "Score 2", "Doors", "Picture"}));
    // The list is matched to the tracks from the front, so a single name renames Dialog_L and the
    // remaining four tracks keep theirs.
    actions->commitBatchRename(request, {"Only one"}); // a short list renames what it covers
    EXPECT_EQ(trackNow(dialogL).name, "Only one");
}

// The dialogs start with the names the lanes show, the session's; left as they are they rename nothing,
// and what the user types is kept as typed.
TEST_F(TrackActionsTest, RenameDialogsStartWithTheShownNamesAndKeepTheTrackNamesUntilEdited) {
    sketch.project.tracks[2].name = "BOOM 1_L";
    sketch.project.tracks[4].name = "DOORS";
    loadSketch();
    actions->rename({boom});
    const auto single = *actions->singleRename();
    EXPECT_EQ(single.name, "Boom 1_L");
    // The text equals the name the dialog started with, so the stored capitals survive. Comparing
    // with the stored name instead would count this as a change and overwrite it.
    actions->commitRename(single, "Boom 1_L");
    EXPECT_EQ(trackNow(boom).name, "BOOM 1_L");
    EXPECT_EQ(undoSteps(), 0u);

    actions->rename({boom, effects});
    const auto batch = *actions->batchRename();
    EXPECT_EQ(batch.names, (std::vector<std::string>{"Boom 1_L", "Doors"}));
    EXPECT_EQ(batch.others, (std::vector<std::string>{"Dialog_L", "Dialog_R", "Score", "Picture"}));
    // Just the second name differs from what the dialog showed. It is stored with its lower case
    // and double space.
    actions->commitBatchRename(batch, {"Boom 1_L", "doors  ext"});
    EXPECT_EQ(trackNow(boom).name, "BOOM 1_L");
    EXPECT_EQ(trackNow(effects).name, "doors  ext");
    // The lane's name comes from the engine, which has to take in the edit first.
    quiesce();
    const auto lanes = bridgeEngine->tracks();
    const auto lane = std::find_if(lanes.begin(), lanes.end(), [&](const auto& l) { return l.id == laneOf(effects); });
    ASSERT_NE(lane, lanes.end());
    EXPECT_EQ(lane->name, "Doors  Ext") << "the lane shows the typed name in the style";
}

// A template track's name stands exactly in the dialogs; the style reaches only the other names.
TEST_F(TrackActionsTest, RenameDialogsShowATemplateTracksNameExactly) {
    // Set before the sketch is loaded, so the name is already known as a template track's when the
    // lanes get their names.
    settings.categoryRows[ClipCategory::music].templateTrack = "MX temp";
    sketch.project.tracks[3].name = "MX temp";
    sketch.project.tracks[4].name = "DOORS";
    loadSketch();
    actions->rename({music});
    EXPECT_EQ(actions->singleRename()->name, "MX temp");
    actions->rename({music, effects});
    const auto batch = *actions->batchRename();
    EXPECT_EQ(batch.names, (std::vector<std::string>{"MX temp", "Doors"}));
    // The exact name and the styled one are both what the dialog showed, so committing them
    // unchanged records no edit.
    actions->commitBatchRename(batch, batch.names);
    EXPECT_EQ(undoSteps(), 0u);
}

TEST_F(TrackActionsTest, NewTracksTrimKeep64CharactersAndLandAfterTheFocusedLane) {
    actions->requestNewTrack(2, {});
    auto request = *actions->newTrack();
    actions->commitNewTrack(request, "  \t ", ClipCategory::music);
    // Unlike a rename, a blank name here leaves the request pending, so the dialog stays open for
    // another try.
    EXPECT_EQ(actions->newTrack(), request) << "a blank name keeps the dialog";
    EXPECT_EQ(undoSteps(), 0u);

    // With no lane focused the new track goes to the end of the project, which is where the test
    // looks for it. Its 70 characters are cut to 64.
    bridgeEngine->selectTrack(std::nullopt);
    actions->commitNewTrack(request, std::string(70, 'n'), ClipCategory::music);
    EXPECT_FALSE(actions->newTrack());
    const Track& appended = manager.project()->tracks.back();
    EXPECT_EQ(appended.name, std::string(64, 'n'));
    EXPECT_EQ(appended.channelCount, 2);

    bridgeEngine->selectTrack(laneOf(dialogL));
    actions->requestNewTrack(1, {});
    actions->commitNewTrack(*actions->newTrack(), " Alt \n", ClipCategory::speech);
    const auto names = testing::ProjectSketch::trackNames(*manager.project());
    const auto at = std::find(names.begin(), names.end(), "Alt");
    ASSERT_NE(at, names.end());
    // The track lands directly after the focused track, even between the two tracks of the folded
    // dialog lane.
    EXPECT_EQ(*(at - 1), "Dialog_L");
}

TEST_F(TrackActionsTest, ANewTrackForAClipTakesTwoStepsAndIsRefusedOverTheOriginal) {
    bridgeEngine->selectTrack(std::nullopt);
    actions->requestNewTrack(1, {boomClip});
    ASSERT_TRUE(actions->newTrack());
    actions->commitNewTrack(*actions->newTrack(), "Boom 2", ClipCategory::speech);
    // Making the track and giving it the clip count as two undo steps, so one undo does not take
    // back the whole commit.
    EXPECT_EQ(undoSteps(), 2u);
    const Track& made = manager.project()->tracks.back();
    EXPECT_EQ(made.name, "Boom 2");
    ASSERT_EQ(made.clips.size(), 1u);
    EXPECT_EQ(made.clips[0].clipID, boomClip);

    auto edited = sketch.project;
    edited.tracks[0].name = "Changed";
    manager.load(sketch.project, edited, std::nullopt);
    manager.setShowingOriginal(true);
    // While the original is shown no request is made at all, so no dialog can open over a project
    // that is not being edited.
    actions->requestNewTrack(2, {});
    EXPECT_FALSE(actions->newTrack());
}

} // namespace
} // namespace kadro
