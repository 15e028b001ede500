/*
 * Drives the column of track headers beside the lanes with simulated mouse, key and menu input,
 * and checks the widgets as well as the engine state behind them. The usual path is to add clips,
 * build the view, act, and call settleAll() before looking at the result. Header slides and row
 * fades advance by step(seconds), while the picker and the materialize fade run in real time and
 * are waited for. header(n) finds a header by its present row and headerView(id) by its track,
 * which matters once rows have moved.
 */
#include "MultiTrackViewFixtures.h"

#include "NorviEditorEngine/Core/Audio/FaderLevel.h"
#include "NorviEditorEngine/Views/Components/MaterializeFade.h"
#include "NorviEditorEngine/Views/Components/MuteSoloPicker.h"
#include "NorviEditorEngine/Views/ControlBar/EditorControlFrames.h"
#include "NorviEditorEngine/Views/Motion/EditorSpring.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"
#include "NorviEditorEngine/Views/Track/ChannelCountBadge.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>

namespace norvi::editor::viewtests {
namespace {

class TrackList : public MultiTrackViewTest {
protected:
    // Returns a copy taken before the test acts, so tracks[0].id goes on naming the lane that
    // began at the top, whatever the engine's order is later.
    std::vector<Track> threeLanes() {
        addClips({{0, 1}, {0, 1}, {0, 1}});
        return shared->tracks();
    }
    // The titles of a header's context menu, submenus as "Title>", separators as "-".
    static std::vector<std::string> titles(TrackHeaderView& view) {
        // The caller owns the menu that makeContextMenu() returns. The titles are copied out
        // before it is deleted.
        std::unique_ptr<QMenu> menu(view.makeContextMenu());
        std::vector<std::string> out;
        // Only a separator without text becomes "-"; one that carries text serves as a heading and
        // is listed by that text.
        for (QAction* action : menu->actions())
            out.push_back(action->isSeparator() && action->text().isEmpty()
                              ? "-"
                              : action->text().toStdString() + (action->menu() ? ">" : ""));
        return out;
    }
    // Matches the whole title and gives null if there is none. The action belongs to the menu, so
    // the menu must outlive its use.
    static QAction* item(QMenu& menu, const QString& title) {
        for (QAction* action : menu.actions())
            if (action->text() == title) return action;
        return nullptr;
    }
    // Replaces the field's text as a user would: with everything selected, the first key
    // overwrites the old text. setText() would not do, since QLineEdit does not report it as an
    // edit, and the focus tests depend on telling typed text from untouched text.
    void type(QLineEdit& field, const QString& text) {
        field.setFocus();
        settleAll();
        field.selectAll();
        for (const QChar c : text) { // typed key by key, beyond ASCII too
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&field, &press);
        }
    }
};

TEST_F(TrackList, ReorderTargetsRoundHalvesAwayAndClamp) {
    MultiTrackGutterContent content;
    content.tracks.resize(4);
    content.cardHeight = 80;
    // Each case is source row, distance in rows, expected row. From row 1, 1.5 rounds to 2 and
    // gives 3; from row 2, -1.5 rounds to -2 and gives 0, where rounding halves up would give 1.
    // The sums 0 - 3 and 3 + 5 are held to the four rows, 0 to 3.
    const std::vector<std::tuple<int, double, int>> cases{{1, 1.4, 2}, {1, 1.5, 3}, {2, -1.5, 0},
                                                          {0, -3, 0},  {3, 5, 3},   {1, 0.49, 1}};
    for (const auto& [source, rows, target] : cases) {
        const auto drag = content.reorderTarget(std::nullopt, source, rows * 80);
        ASSERT_TRUE(drag);
        EXPECT_EQ(drag->target, target) << source << " by " << rows;
        EXPECT_EQ(drag->source, source);
    }
    EXPECT_EQ(content.reorderTarget(ReorderDrag{1, 1}, 2, 80)->source, 1) << "the first source stays";
    content.cardHeight = 0;
    EXPECT_EQ(content.reorderTarget(std::nullopt, 1, 80), std::nullopt) << "rows of no height: ignored";
    // Without a usable height the drag passed in comes back unchanged: no drag stays no drag, and
    // {1, 2} is not worked out anew.
    content.cardHeight = -5;
    EXPECT_EQ(content.reorderTarget(ReorderDrag{1, 2}, 1, 80), (ReorderDrag{1, 2}));
}

TEST_F(TrackList, DraggingAHeaderMarksTheDropTargetAndMovesByWholeRows) {
    const auto tracks = threeLanes();
    makeView();
    PointerDrag pointer(header(0), {60, 40});
    pointer.moveBy({0, 5});
    EXPECT_FALSE(gutter().reorderDrag()) << "not armed below 6 points";
    // Offsets count from the press point, not from the last move. With rows 80 high, 120 / 80 =
    // 1.5 rounds to 2, so lane 0 aims at row 2.
    pointer.moveBy({0, 120}); // 1.5 rows
    ASSERT_TRUE(gutter().reorderDrag());
    EXPECT_EQ(*gutter().reorderDrag(), (ReorderDrag{0, 2}));
    // Only the row aimed at is marked, not row 1, which the drag passes on its way.
    EXPECT_TRUE(gutter().headerView(tracks[2].id)->header().in.isDropTarget);
    EXPECT_FALSE(gutter().headerView(tracks[1].id)->header().in.isDropTarget);
    EXPECT_EQ(gutter().headerView(tracks[0].id)->y(), 120) << "the header follows the pointer";
    EXPECT_TRUE(layout().isAutoScrolling());
    pointer.releaseBy({0, 120});
    settleAll();
    EXPECT_FALSE(gutter().reorderDrag());
    EXPECT_FALSE(layout().isAutoScrolling());
    EXPECT_EQ(shared->tracks()[2].id, tracks[0].id) << "moved by two rows";

    // The order is now 1, 2, 0. Staying below 6 points, this press never becomes a drag and
    // selects whichever lane is at the top.
    drag(header(0), {60, 40}, {60, 45});
    EXPECT_EQ(shared->selectedTrackIDs(), MultiTrackEngine::UuidSet{shared->tracks()[0].id})
        << "5 points: a click";
    // The selection is emptied first, so that a click wrongly seen in the next drag would show.
    shared->selectTrack(std::nullopt);
    // Ten points sideways are enough to arm the drag, but no rows are crossed, so the target
    // equals the source. Being armed, the release no longer counts as a click.
    drag(header(0), {60, 40}, {70, 40});
    settleAll();
    EXPECT_TRUE(shared->selectedTrackIDs().empty()) << "a horizontal arm moves and selects nothing";
    EXPECT_EQ(shared->tracks()[0].id, tracks[1].id);
}

TEST_F(TrackList, HeadersSlideIntoTheirNewRowsOnTheSpring) {
    const auto tracks = threeLanes();
    makeView();
    PointerDrag pointer(header(0), {60, 40});
    pointer.moveBy({0, 10});
    pointer.moveBy({0, 120});
    pointer.releaseBy({0, 120});
    settleAll();
    // The engine has its new order at once; only the header widgets still have to travel.
    ASSERT_EQ(shared->tracks()[2].id, tracks[0].id);
    TrackHeaderView& moved = *gutter().headerView(tracks[0].id);
    TrackHeaderView& up = *gutter().headerView(tracks[1].id);
    EXPECT_TRUE(gutter().isSliding(tracks[0].id));
    EXPECT_EQ(moved.y(), 120) << "the released header starts where it was let go";
    EXPECT_EQ(up.y(), 80) << "its neighbours start in their old rows";
    // Part of the way through, the released header is heading from 120 to row 2 at 160, and its
    // neighbour from 80 to row 0.
    step(0.1);
    EXPECT_GT(moved.y(), 120);
    EXPECT_LT(up.y(), 80);
    EXPECT_GT(up.y(), 0);
    // A step as long as the settling time ends the slide, and the headers must then stand on their
    // rows exactly: 2 * 80 = 160 and 0.
    step(EditorSpring::reorder().settlingTime());
    EXPECT_FALSE(gutter().isSliding(tracks[0].id));
    EXPECT_EQ(moved.y(), 160);
    EXPECT_EQ(up.y(), 0);

    // moveTrack() takes a distance in rows, not a destination: -2 brings the lane from row 2 back
    // to row 0.
    shared->moveTrack(tracks[0].id, -2);
    settleAll();
    EXPECT_EQ(moved.y(), 160) << "an engine reorder slides too";
    step(EditorSpring::reorder().settlingTime());
    EXPECT_EQ(moved.y(), 0);

    // This switch is static and would outlast the test, so it is turned off again at the end. The
    // checks in between are EXPECTs, which do not leave the function early.
    ReduceMotion::set(true);
    shared->moveTrack(tracks[0].id, 2);
    settleAll();
    EXPECT_FALSE(gutter().isSliding(tracks[0].id));
    EXPECT_EQ(moved.y(), 160) << "reduce motion: at once";
    ReduceMotion::set(false);
}

TEST_F(TrackList, ARemovedTracksHeaderFadesOutWithItsLane) {
    const auto tracks = threeLanes();
    makeView();
    // A widget without an opacity effect counts as fully opaque.
    const auto opacity = [](const QWidget* view) {
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    // QPointer turns null when its widget is deleted, which is how the test sees the end of the
    // fade.
    QPointer<QWidget> going = gutter().headerView(tracks[1].id);
    QPointer<QWidget> lane = &card(tracks[1].clips[0].id);
    ASSERT_TRUE(going);
    const int y = going->y();
    shared->removeTrack(tracks[1].id);
    settleAll();
    ASSERT_TRUE(going) << "the header stays while it fades out";
    // The gutter forgets the header at once, in lookup and count, while the widget lives on as a
    // mere picture that lets the mouse through.
    EXPECT_EQ(gutter().headerView(tracks[1].id), nullptr);
    EXPECT_EQ(gutter().headerCount(), 2u);
    EXPECT_TRUE(going->testAttribute(Qt::WA_TransparentForMouseEvents));
    step(0.1);
    ASSERT_TRUE(going);
    EXPECT_EQ(going->y(), y) << "where it was";
    EXPECT_GT(opacity(going), 0);
    EXPECT_LT(opacity(going), 1);
    ASSERT_TRUE(lane);
    EXPECT_DOUBLE_EQ(opacity(going), opacity(lane)) << "in step with its lane's card";
    // Added to the 0.1 s already run, a full fade length is sure to pass the end.
    step(MultiTrackLanesPane::rowFadeSeconds);
    EXPECT_FALSE(going) << "gone once faded";
    EXPECT_FALSE(gutter().isFadingRows());
}

TEST_F(TrackList, ALetGoHeaderSpringsBackToItsRow) {
    threeLanes();
    makeView();
    TrackHeaderView& view = header(1);
    PointerDrag pointer(view, {60, 40});
    pointer.moveBy({0, 10});
    // 30 / 80 is about 0.4 and rounds to 0 rows, so the order stays. The header is let go at 80 +
    // 30 = 110 and has to return to 80.
    pointer.moveBy({0, 30}); // under half a row: no move
    pointer.releaseBy({0, 30});
    settleAll();
    EXPECT_EQ(view.y(), 110);
    step(0.1);
    EXPECT_GT(view.y(), 80);
    EXPECT_LT(view.y(), 110);
    step(EditorSpring::reorder().settlingTime());
    EXPECT_EQ(view.y(), 80);
}

TEST_F(TrackList, DraggingTheFirstHeaderUpMarksNoTarget) {
    threeLanes();
    makeView();
    PointerDrag pointer(header(0), {60, 40});
    // Three rows up from row 0 is held to row 0. The target is then the source itself, and a drop
    // there would change nothing, so no header is marked.
    pointer.moveBy({0, -240});
    ASSERT_TRUE(gutter().reorderDrag());
    EXPECT_EQ(gutter().reorderDrag()->target, 0);
    for (int lane = 0; lane < 3; ++lane)
        EXPECT_FALSE(header(lane).header().in.isDropTarget);
    pointer.releaseBy({0, -240});
}

TEST_F(TrackList, OnlyRowZeroReportsControlFrames) {
    const auto tracks = threeLanes();
    makeView();
    EXPECT_TRUE(header(0).header().in.reportsControlFrames);
    EXPECT_FALSE(header(1).header().in.reportsControlFrames);
    // Frames are collected in window coordinates, hence the mapTo() on the picker's corner below.
    // Its size is two columns of 22 by 20 points.
    const auto frames = EditorControlFramesKey::collect(gutter());
    ASSERT_TRUE(frames.contains("trackHeaderMuteSolo"));
    EXPECT_TRUE(frames.contains("trackHeaderVolume")) << "the fader row shows at 80 points";
    EXPECT_EQ(frames.at("trackHeaderMuteSolo").toRect(),
              QRect(header(0).picker()->mapTo(header(0).window(), QPoint(0, 0)), QSize(44, 20)));
    // Reporting belongs to the row, not the track: the lane that arrives at the top takes it over
    // and the one pushed down gives it up.
    shared->moveTrack(tracks[1].id, -1);
    settleAll();
    EXPECT_TRUE(gutter().headerView(tracks[1].id)->header().in.reportsControlFrames);
    EXPECT_FALSE(gutter().headerView(tracks[0].id)->header().in.reportsControlFrames);
}

TEST_F(TrackList, MetricsFollowTheRowHeight) {
    using M = TrackHeader::Metrics;
    // Each case is height, then spacing, strip inset, category shown, fader shown. The spacings
    // fit (h - 58) * 0.4 but not less than 4: 75 gives 6.8, 76 gives 7.2 and 68 just 4. The insets
    // fit h / 7 but not less than 3, as 14 / 7 = 2 becomes 3. The pairs 57 and 58, 75 and 76 stand
    // on either side of the two limits.
    const std::vector<std::pair<double, M>> cases{
        {57, {4, 57 / 7.0, false, false}}, {58, {4, 58 / 7.0, true, false}},
        {68, {4, 68 / 7.0, true, false}},  {75, {6.8, 75 / 7.0, true, false}},
        {76, {7.2, 76 / 7.0, true, true}}, {98, {16, 14, true, true}},
        {14, {4, 3, false, false}},
    };
    for (const auto& [h, expected] : cases) {
        const M got = M::of(h);
        EXPECT_NEAR(got.spacing, expected.spacing, 1e-9) << h;
        EXPECT_NEAR(got.stripInset, expected.stripInset, 1e-9) << h;
        EXPECT_EQ(got.showsCategory, expected.showsCategory) << h;
        EXPECT_EQ(got.showsFader, expected.showsFader) << h;
    }
    addClips({{0, 1}}, 2);
    for (const double h : {57.0, 58.0, 75.0, 76.0}) {
        options.cardHeight = h;
        // The old view goes before the next is built, so each height is laid out from the start.
        view.reset();
        makeView();
        // isVisibleTo() asks whether the label would show if the header did, so the answer does
        // not depend on the window being on screen.
        EXPECT_EQ(header(0).categoryLabel()->isVisibleTo(&header(0)), h >= 58) << h;
        EXPECT_EQ(header(0).slider()->isVisibleTo(&header(0)), h >= 76) << h;
        EXPECT_EQ(EditorControlFramesKey::collect(gutter()).contains("trackHeaderVolume"), h >= 76) << h;
        EXPECT_TRUE(header(0).badge()->isStereo());
        EXPECT_EQ(header(0).badge()->accessibleName(), "Stereo");
    }
}

TEST_F(TrackList, ThePickerShowsItsSelectionAndReportsClicks) {
    MuteSoloPicker picker(22, 20, 6);
    EXPECT_EQ(picker.size(), QSize(44, 20));
    picker.setSelection(MuteSoloSelection::solo);
    // column() and thumbOpacity() are the values drawn at this moment; targetColumn() and
    // targetOpacity() are where a running animation will end.
    EXPECT_EQ(picker.column(), 1) << "first placed without sliding in";
    EXPECT_EQ(picker.thumbOpacity(), 1);
    EXPECT_EQ(picker.thumbColor().red(), 255);
    EXPECT_EQ(picker.thumbColor().green(), 204) << "yellow for solo";
    EXPECT_EQ(picker.labelColor(false), QColor(Qt::black));
    EXPECT_NE(picker.labelColor(true), QColor(Qt::black));
    picker.setSelection(MuteSoloSelection::none);
    EXPECT_EQ(picker.targetColumn(), 1) << "none fades out where it is";
    EXPECT_EQ(picker.targetOpacity(), 0);
    EXPECT_NE(picker.labelColor(false), QColor(Qt::black));
    // The colour changes at once, while the thumb still has to slide and fade in.
    picker.setSelection(MuteSoloSelection::mute);
    EXPECT_EQ(picker.targetColumn(), 0);
    EXPECT_EQ(picker.thumbColor().green(), 149) << "orange for mute";
    // Real time has to pass here: 260 ms leaves a margin over the 200 ms slide.
    QTest::qWait(260);
    EXPECT_EQ(picker.column(), 0) << "slid over in 0.2 s";
    EXPECT_EQ(picker.thumbOpacity(), 1);
    int mutes = 0, solos = 0;
    picker.onMute = [&] { ++mutes; };
    picker.onSolo = [&] { ++solos; };
    // x = 10 lies in the first 22-point column, mute, and x = 30 in the second, solo.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(std::pair(mutes, solos), std::pair(1, 1));
    EXPECT_EQ(picker.selection(), MuteSoloSelection::mute) << "the picker never changes it itself";
}

TEST_F(TrackList, AMutedAndSoloedLaneShowsMute) {
    const auto tracks = threeLanes();
    makeView();
    shared->toggleSolo(tracks[0].id);
    settleAll();
    EXPECT_EQ(header(0).picker()->selection(), MuteSoloSelection::solo);
    // The click falls on the mute half. Solo was switched on above and is not toggled again, and
    // the picker has room for only one of the two.
    QTest::mouseClick(header(0).picker(), Qt::LeftButton, {}, QPoint(10, 10));
    settleAll();
    EXPECT_TRUE(shared->mutedTrackIDs().contains(tracks[0].id));
    EXPECT_EQ(header(0).picker()->selection(), MuteSoloSelection::mute);
}

TEST_F(TrackList, DecibelTextsCommitOnReturn) {
    const auto tracks = threeLanes();
    makeView();
    struct Case {
        const char* typed;
        float level;
        const char* shown;
    };
    // A unit after the number is ignored and a comma works as the decimal point. Infinity, with or
    // without its minus, is stored as the floor of -60 and shown as "-∞", while 20 is cut to the
    // ceiling of 12.
    const std::vector<Case> cases{{"-6 dB", -6, "-6.0"}, {"3,5", 3.5f, "+3.5"}, {"-inf", -60, "-∞"},
                                  {"inf", -60, "-∞"},    {"∞", -60, "-∞"},      {"20", 12, "+12.0"}};
    for (const Case& c : cases) {
        // Every case starts from 0, so a text that was refused cannot pass on the level left by
        // the one before; three cases in a row expect -60.
        shared->setFaderDB(0, tracks[0].id);
        settleAll();
        QLineEdit& field = *header(0).faderField();
        type(field, QString::fromUtf8(c.typed));
        QTest::keyClick(&field, Qt::Key_Return);
        settleAll();
        EXPECT_FLOAT_EQ(shared->mix().faderDBFor(tracks[0].id), c.level) << c.typed;
        EXPECT_EQ(header(0).faderField()->text().toStdString(), c.shown) << c.typed;
    }
    shared->setFaderDB(-6, tracks[0].id);
    settleAll();
    // Counted after the level has been set and settled, so only calls caused by the rejected text
    // would add to it.
    const auto gains = player->calls.size();
    QLineEdit& field = *header(0).faderField();
    type(field, "loud");
    QTest::keyClick(&field, Qt::Key_Return);
    settleAll();
    EXPECT_EQ(field.text(), "-6.0") << "letters restore the level's text";
    EXPECT_FALSE(field.hasFocus());
    EXPECT_EQ(player->calls.size(), gains) << "and call nothing, the timeline's Return included";
}

TEST_F(TrackList, FocusLossCommitsOnlyTypedText) {
    const auto tracks = threeLanes();
    makeView();
    // The level has more digits than the field shows. If leaving the field committed its untouched
    // text, -6.04 would silently become -6.0.
    shared->setFaderDB(-6.04f, tracks[0].id);
    settleAll();
    QLineEdit& field = *header(0).faderField();
    EXPECT_EQ(field.text(), "-6.0");
    field.setFocus();
    settleAll();
    header(1).faderField()->setFocus(); // left untouched
    settleAll();
    EXPECT_FLOAT_EQ(shared->mix().faderDBFor(tracks[0].id), -6.04f);
    type(field, "-12");
    QTest::keyClick(&field, Qt::Key_Escape);
    settleAll();
    EXPECT_FALSE(field.hasFocus());
    EXPECT_EQ(field.text(), "-6.0");
    EXPECT_FLOAT_EQ(shared->mix().faderDBFor(tracks[0].id), -6.04f) << "Escape changes no level";
    field.setFocus();
    settleAll();
    // The field now shows an outdated -6.0. Committing it on focus loss would undo the new -20.
    shared->setFaderDB(-20, tracks[0].id); // from elsewhere while focused
    settleAll();
    EXPECT_EQ(field.text(), "-6.0") << "the field keeps its text";
    header(1).faderField()->setFocus();
    settleAll();
    EXPECT_FLOAT_EQ(shared->mix().faderDBFor(tracks[0].id), -20) << "untyped text is not committed over it";
    type(field, "-3");
    // The slider sets a level of its own, so the pending "-3" must not be committed over it when
    // the press takes the focus away.
    QTest::mousePress(header(0).slider(), Qt::LeftButton, {}, QPoint(2, header(0).slider()->height() / 2));
    QTest::mouseRelease(header(0).slider(), Qt::LeftButton, {}, QPoint(2, header(0).slider()->height() / 2));
    settleAll();
    EXPECT_FALSE(field.hasFocus()) << "a slider drag takes the focus";
    EXPECT_NE(shared->mix().faderDBFor(tracks[0].id), -3) << "and drops the typed text";
    // The counterpart to the cases above: the text was typed, and focus moves to another field
    // rather than a slider.
    type(field, "-9");
    header(1).faderField()->setFocus();
    settleAll();
    EXPECT_FLOAT_EQ(shared->mix().faderDBFor(tracks[0].id), -9) << "typed text is committed on focus loss";
}

TEST_F(TrackList, TheFaderSliderAndReset) {
    const auto tracks = threeLanes();
    makeView();
    // 500 stands for position 0.5, so the slider counts in thousandths. The expected level comes
    // from FaderLevel, which keeps the curve itself out of this test.
    header(0).slider()->setValue(500);
    settleAll();
    EXPECT_NEAR(shared->mix().faderDBFor(tracks[0].id), FaderLevel::decibelsAtPosition(0.5f), 1e-4);
    std::unique_ptr<QMenu> menu(header(0).makeContextMenu());
    QAction* reset = item(*menu, "Reset Fader to 0.0 dB");
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->isEnabled());
    QTest::mouseDClick(header(0).decibelLabel(), Qt::LeftButton);
    settleAll();
    EXPECT_EQ(shared->mix().faderDBFor(tracks[0].id), 0);
    EXPECT_EQ(header(0).faderField()->text(), "0.0");
    // A new menu is made after the reset, as the item is enabled only while the level differs from
    // 0.
    std::unique_ptr<QMenu> again(header(0).makeContextMenu());
    EXPECT_FALSE(item(*again, "Reset Fader to 0.0 dB")->isEnabled());
}

TEST_F(TrackList, Renames) {
    const auto tracks = threeLanes();
    makeView();
    // Opens the name editor as a user does, by a double click on the middle of the name, and
    // returns its field. The point is in the header's coordinates because the header gets the
    // event.
    const auto rename = [&](int lane) -> QLineEdit& {
        TrackHeaderView& view = header(lane);
        QTest::mouseDClick(&view, Qt::LeftButton, {}, view.nameLabel()->geometry().center());
        settleAll();
        return *view.nameField();
    };
    QLineEdit& field = rename(0);
    ASSERT_TRUE(field.isVisible());
    EXPECT_EQ(field.text(), "lane 0");
    type(field, "Dialogue");
    QTest::keyClick(&field, Qt::Key_Escape);
    settleAll();
    EXPECT_EQ(shared->tracks()[0].name, "lane 0") << "Escape drops the text";
    QLineEdit& again = rename(0);
    type(again, "   ");
    QTest::keyClick(&again, Qt::Key_Return);
    settleAll();
    EXPECT_EQ(shared->tracks()[0].name, "lane 0") << "only spaces change nothing";
    // Lane 1 is selected before its name is edited, since it is losing this selection that has to
    // commit the text. No Return is pressed.
    shared->selectTrack(tracks[1].id);
    settleAll();
    QLineEdit& third = rename(1);
    type(third, "Music");
    shared->selectTrack(tracks[2].id); // another header clicked
    settleAll();
    EXPECT_EQ(shared->tracks()[1].name, "Music") << "deselecting commits the typed name";
    EXPECT_FALSE(header(1).nameField()->isVisible());
}

TEST_F(TrackList, MenuTitlesFollowTheSelection) {
    const auto tracks = threeLanes();
    makeView();
    EXPECT_EQ(titles(header(0)),
              (std::vector<std::string>{"lane 0", "Rename Track…", "-", "Reset Fader to 0.0 dB", "-",
                                        "Move Track Up", "Move Track Down", "-", "Remove Track"}));
    // With all three lanes selected, a header that is part of the selection speaks for the whole
    // group.
    for (const Track& track : tracks)
        shared->toggleTrackSelection(track.id);
    settleAll();
    // Index 5 is the move-up item, as in the full list above.
    EXPECT_EQ(titles(header(1))[5], "Move 3 Tracks Up");
    EXPECT_EQ(header(1).toolTip(), "Drag to move the 3 selected tracks together");
    shared->toggleTrackSelection(tracks[1].id);
    settleAll();
    EXPECT_EQ(titles(header(1))[5], "Move Track Up") << "not selected: the lane alone";
    EXPECT_EQ(header(1).toolTip().toStdString(),
              "Drag up or down to reorder. Select several tracks (⌘-click / ⇧-click) to move them together.");
    // Lanes 0 and 2 are still selected, so the title counts two, and the topmost of them blocks
    // the move.
    std::unique_ptr<QMenu> first(header(0).makeContextMenu());
    EXPECT_FALSE(item(*first, "Move 2 Tracks Up")->isEnabled()) << "the first lane cannot move up";

    std::vector<kadro::Uuid> ran;
    options.trackCategories = {{"Dialogue", 0x4F8DF5}, {"cat", 0x336699}};
    options.trackMenuActions = {
        TrackMenuAction("Export Stem", [&](const kadro::Uuid& id) { ran.push_back(id); })};
    view->setOptions(options);
    const auto withExtras = titles(header(2));
    // The submenu takes index 5, ahead of the move items.
    EXPECT_EQ(withExtras[5], "Category>");
    EXPECT_EQ(withExtras[9], "Export Stem");
    std::unique_ptr<QMenu> extras(header(2).makeContextMenu());
    item(*extras, "Export Stem")->trigger();
    EXPECT_EQ(ran, std::vector<kadro::Uuid>{tracks[2].id});
    QMenu* categories = item(*extras, "Category")->menu();
    // The checked entry is the lane's present category, found by its name.
    EXPECT_TRUE(item(*categories, "cat")->isChecked());
    item(*categories, "Dialogue")->trigger();
    EXPECT_EQ(shared->tracks()[2].category.name, "Dialogue");
    // Lanes 0 and 2 are both selected, yet this removes only the lane whose menu it is: 3 - 1
    // leaves 2.
    item(*extras, "Remove Track")->trigger();
    EXPECT_EQ(shared->tracks().size(), 2u);
}

TEST_F(TrackList, RowsFadeInOnceUnderTheShapeBackendOnly) {
    QWidget row;
    // Applied before the first show(), which is what starts the fade.
    MaterializeFade::apply(row, true);
    row.show();
    EXPECT_TRUE(MaterializeFade::isFading(row)) << "starts transparent";
    // 320 ms leaves a margin over the 220 ms fade.
    QTest::qWait(320);
    EXPECT_FALSE(MaterializeFade::isFading(row)) << "opaque after 0.22 s";
    row.hide();
    row.show();
    EXPECT_FALSE(MaterializeFade::isFading(row)) << "once per widget";
    QWidget still;
    MaterializeFade::apply(still, false);
    still.show();
    EXPECT_FALSE(MaterializeFade::isFading(still));

    addClips({{0, 1}});
    // Set before makeView(), so the headers are first shown under this backend.
    options.waveformBackend = WaveformRenderingBackend::metal;
    makeView();
    EXPECT_FALSE(MaterializeFade::isFading(header(0))) << "no fade under the overlay";
}

} // namespace
} // namespace norvi::editor::viewtests
