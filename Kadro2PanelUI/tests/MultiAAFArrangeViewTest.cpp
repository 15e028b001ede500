// The arrangement screen's widgets, offscreen: rows, the link and delete buttons, a refused typed
// start, the header's columns, Next, the banners and their menu, and drops carried by real drag events.
#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitch.h"
#include "Kadro2PanelUI/Components/Support/OwnedFade.h"
#include "Kadro2PanelUI/Components/Support/ScaleFadeEffect.h"
#include "Kadro2PanelUI/Components/Timecode/TimecodeCounterField.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArranger.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeView.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFEntryRow.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFFrameRateBanner.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFImportModeSelector.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFListHeader.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFOverlayFade.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFUnreadableNotice.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFSampleRateBanner.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Testing/LogCapture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QEnterEvent>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using LinkMode = MultiAAFArrangeEntry::LinkMode;

// Handling one event can post others, such as a relayout, so several passes are run. Deferred
// deletions aren't carried out by these passes when called outside an event loop.
void settleView() {
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

// Three files of ten seconds, whatever the rate: 480,000 samples at 48,000 Hz, 441,000 at 44,100.
// A and B agree on both rates; a third that differs brings up the banners and leaves 25 fps the
// more frequent rate.
MultiAAFArrangement viewReels(double thirdRate = 25, std::int64_t thirdSampleRate = 48000) {
    auto meta = [](std::int64_t rate, double fps) {
        return MultiAAFArrangeEntry::Metadata{rate * 10, rate, fps, 2, 5, 1'048'576, "01:00:00:00"};
    };
    return MultiAAFArranger::adding(
        {{"/m/A.aaf", meta(48000, 25)}, {"/m/B.aaf", meta(48000, 25)}, {"/m/C.aaf", meta(thirdSampleRate, thirdRate)}},
        false, {});
}

// Member order matters: the screen takes the model and its callback writes to nexts, and the view
// is built on the screen, so what is used is constructed first and destroyed last. No test here
// advances the manual clock.
struct MultiAAFViewFixture : ::testing::Test {
    std::shared_ptr<MultiAAFArrangeModel> model = std::make_shared<MultiAAFArrangeModel>(
        nullptr, []() -> asio::awaitable<std::optional<std::string>> { co_return std::nullopt; }, [] { return false; },
        WorkerPool::shared());
    std::vector<MultiAAFArrangePlan> nexts;
    MultiAAFArrangeScreen screen{model, std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance), [] {},
                                 [this](const MultiAAFArrangePlan& s) { nexts.push_back(s); }};
    MultiAAFArrangeView view{screen, [](QWidget&) { return MultiAAFArrangeModel::Paths{}; }};

    void show(MultiAAFArrangement a, int width = 1142) {
        model->setArrangement(std::move(a));
        view.resize(width, 900);
        view.show();
        settleView();
    }
    std::string order() const {
        std::string out;
        for (const auto& e : model->arrangement().entries) out += e.name.substr(0, 1);
        return out;
    }
};

TEST_F(MultiAAFViewFixture, EmptyListAndNext) {
    show({});
    EXPECT_TRUE(view.rows().empty());
    EXPECT_FALSE(view.nextButton().isEnabled());
    show(viewReels());
    ASSERT_EQ(view.rows().size(), 3u);
    EXPECT_TRUE(view.nextButton().isEnabled());
    QTest::mouseClick(&view.nextButton(), Qt::LeftButton);
    ASSERT_EQ(nexts.size(), 1u);
    EXPECT_EQ(nexts[0].entries, model->arrangement().entries);
    EXPECT_FALSE(view.frameRateBanner().isVisible());
    EXPECT_FALSE(view.sampleRateBanner().isVisible());
}

TEST_F(MultiAAFViewFixture, LinkButtonsCycleAndTheFirstIsDisabled) {
    show(viewReels());
    auto& first = view.rows()[0]->linkButton();
    EXPECT_FALSE(first.isEnabled());
    // The click on the disabled button must leave the mode at manual: the first entry has no
    // previous one to chain to or stack on.
    QTest::mouseClick(&first, Qt::LeftButton);
    settleView();
    EXPECT_EQ(model->arrangement().entries[0].linkMode, LinkMode::manual);
    // The second row starts as chain, so three clicks go once round the cycle. The row is looked
    // up again for each click, as a change of arrangement may rebuild it.
    for (auto mode : {LinkMode::stack, LinkMode::manual, LinkMode::chain}) {
        QTest::mouseClick(&view.rows()[1]->linkButton(), Qt::LeftButton);
        settleView();
        EXPECT_EQ(model->arrangement().entries[1].linkMode, mode);
    }
    EXPECT_EQ(view.rows()[1]->linkButton().toolTip(), "Chain: starts after the previous AAF");
    QTest::mouseClick(&view.rows()[2]->deleteButton(), Qt::LeftButton);
    settleView();
    EXPECT_EQ(view.rows().size(), 2u);
}

// The colour at the delete button's tile corner, where only the hover tile paints.
QColor deleteTileCorner(QAbstractButton& button) { return button.grab().toImage().pixelColor(3, 13); }

TEST_F(MultiAAFViewFixture, HoverFadesOnTheFeedbackMotionAndButtonsShowThePointingHand) {
    show(viewReels());
    auto* row = view.rows()[1];
    auto& trash = row->deleteButton();
    EXPECT_EQ(trash.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(row->linkButton().cursor().shape(), Qt::PointingHandCursor);
    const QColor idle = deleteTileCorner(trash);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    QApplication::sendEvent(&trash, &enter);
    EXPECT_TRUE(row->isHovered());
    // sendEvent returns before the event loop can tick the animation, so the level is still short
    // of 1 here; QTRY_COMPARE then runs the loop until the fade ends.
    EXPECT_LT(row->hoverLevel(), 1) << "the tint fades in rather than switching";
    QTRY_COMPARE(row->hoverLevel(), 1.0);
    // The tile is awaited separately from the row's tint. The next sample may catch it part way
    // through its fade, which is why red is compared with green and not with a fixed colour.
    QTRY_VERIFY(deleteTileCorner(trash) != idle);
    const QColor hovered = deleteTileCorner(trash);
    EXPECT_GT(hovered.red(), hovered.green()) << "a faint red tile";

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    QApplication::sendEvent(&trash, &leave);
    EXPECT_GT(row->hoverLevel(), 0) << "and fades out";
    QTRY_COMPARE(row->hoverLevel(), 0.0);
    QTRY_COMPARE(deleteTileCorner(trash), idle);
}

TEST_F(MultiAAFViewFixture, ARefusedTypedStartChangesNothing) {
    kadro::testing::LogCapture log;
    show(viewReels());
    const auto before = model->arrangement();
    auto& field = view.rows()[1]->startField();
    field.setFocus();
    settleView();
    field.setText("1:00");
    QTest::keyClick(&field, Qt::Key_Return);
    settleView();
    EXPECT_EQ(model->arrangement(), before);
    // One Return must give one refusal, so the same text may not be submitted twice.
    EXPECT_EQ(log.messages("[Arrange] Refused").size(), 1u);
    EXPECT_EQ(view.rows()[1]->startField().text(), QString::fromStdString(view.rows()[1]->row().startText()));
}

TEST_F(MultiAAFViewFixture, HeaderAndRowsShareTheirColumns) {
    MultiAAFListHeader header;
    // The insets are added on both sides so that the columns share exactly 1082, the inner width
    // the row gets below with its own padding. Equal inner widths must give 500 and 200 in both,
    // or headings and cells would no longer line up.
    header.resize(1082 + 2 * MultiAAFListHeader::insetSide, header.sizeHint().height());
    EXPECT_EQ(header.columnRect(3).width(), 500);
    EXPECT_EQ(header.columnRect(4).width(), 200);
    // With 300 to share, column 3 gives way down to zero, not below, while column 5 keeps its 140.
    header.resize(300 + 2 * MultiAAFListHeader::insetSide, header.sizeHint().height());
    EXPECT_EQ(header.columnRect(3).width(), 0);
    EXPECT_EQ(header.columnRect(5).width(), 140);

    show(viewReels());
    auto* row = view.rows()[0];
    row->resize(1082 + 2 * MultiAAFEntryRow::padding, row->height());
    EXPECT_EQ(row->fileWidth(), 500);
    EXPECT_EQ(row->durationWidth(), 200);
    EXPECT_EQ(row->warning(), nullptr);
}

TEST_F(MultiAAFViewFixture, BannersAndTheirMenu) {
    auto a = viewReels(29.97, 44100);
    a.normalizationTargetFrameRate.reset();
    a.importMode = MultiAAFImportMode::consolidated;
    show(a);
    EXPECT_TRUE(view.frameRateBanner().isVisible());
    EXPECT_TRUE(view.sampleRateBanner().isVisible());
    EXPECT_FALSE(view.nextButton().isEnabled()); // two frame rates, none chosen
    // Two files run at 25 and one at 29.97, so the button and the checked action offer 25. That is
    // a suggestion: until a rate is picked, the target stays unset and Next disabled.
    EXPECT_EQ(view.frameRateBanner().menuButton().text(), "25 fps");
    EXPECT_TRUE(QFontInfo(view.frameRateBanner().menuButton().font()).fixedPitch()) << "digits of equal width";
    auto actions = view.frameRateBanner().menu().actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_TRUE(actions[0]->isChecked());
    actions[1]->trigger();
    settleView();
    // The rate reaches the model as the same double, not as one rounded for display.
    EXPECT_EQ(model->arrangement().normalizationTargetFrameRate, 29.97);
    // Fetched again because the menu may have replaced its actions after the choice, which would
    // leave the old pointers dangling.
    actions = view.frameRateBanner().menu().actions();
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_TRUE(view.nextButton().isEnabled());

    // Segment 1 is preserved mode; the arrangement was set to consolidated above so that pressing
    // it is a real change.
    view.importModeSelector().modeSwitch().press(1);
    settleView();
    EXPECT_EQ(model->arrangement().importMode, MultiAAFImportMode::preserved);
    EXPECT_TRUE(view.frameRateBanner().message().endsWith("29.97."));
    EXPECT_TRUE(view.importModeSelector().helpText().startsWith("Each AAF keeps its own block"));
}

TEST_F(MultiAAFViewFixture, TheNoticeFadesInAboveTheBottomBarOrAppearsAtOnceUnderReduceMotion) {
    show(viewReels());
    model->setUnreadableNotice("Couldn't read 1 file(s): B.aaf");
    settleView();
    EXPECT_EQ(view.notice().text(), "Couldn't read 1 file(s): B.aaf");
    EXPECT_TRUE(view.notice().isVisible());
    // Fading: running, or already run to its end where the settle outlasted it on a loaded machine.
    const auto& fade = view.noticeFade().animation();
    EXPECT_GT(fade.duration(), 0);
    EXPECT_TRUE(fade.state() == QAbstractAnimation::Running || fade.currentTime() == fade.duration())
        << "state " << fade.state() << " at " << fade.currentTime() << " of " << fade.duration() << " ms";

    // The setting is shared by the whole process, so it is turned off again at the end; otherwise
    // later tests would run with reduced motion.
    norvi::editor::ReduceMotion::set(true);
    model->setUnreadableNotice(std::nullopt);
    settleView();
    EXPECT_FALSE(view.notice().isVisible());
    model->setUnreadableNotice("again");
    settleView();
    EXPECT_TRUE(view.notice().isVisible());
    // QRect::bottom() is one less than top plus height, so 1 is added to get the true lower edge:
    // 804 in a view 900 high.
    EXPECT_EQ(view.notice().geometry().bottom() + 1, view.height() - 96);
    norvi::editor::ReduceMotion::set(false);
}

// Sends a drag of `text` to the list at `y` in `row`'s space, then drops it there.
bool dropOnRow(MultiAAFArrangeView& view, std::size_t row, int y, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    // geometry() is in the coordinates of the row's parent, and the point goes to the list
    // unchanged, so the two must share an origin.
    const QPoint at = view.rows()[row]->geometry().topLeft() + QPoint(200, y);
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view.list(), &enter);
    // Qt sends no move or drop to a widget that refused the enter, so the sequence stops here too.
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view.list(), &move);
    settleView();
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view.list(), &drop);
    settleView();
    return drop.isAccepted();
}

TEST_F(MultiAAFViewFixture, DropsOnRowsReorderAndForeignDragsAreRefused) {
    show(viewReels());
    EXPECT_FALSE(dropOnRow(view, 0, 10, "from elsewhere"));
    struct Case {
        std::size_t dragged, row;
        int y;
        const char* order;
    };
    // The height within the row picks the side: 10 inserts before it, 40 after. Dragging C to row
    // A gives CAB or ACB, and A to the lower part of B gives BAC. Dropping A on itself is accepted
    // but leaves ABC.
    for (auto c : {Case{2, 0, 10, "CAB"}, Case{2, 0, 40, "ACB"}, Case{0, 1, 40, "BAC"}, Case{0, 0, 50, "ABC"}}) {
        show(viewReels());
        // Called after the list is reset to ABC, because the id must belong to the entries now in
        // the model. The returned text is what lets the list accept the drag.
        const auto text = QString::fromStdString(screen.dragStarted(model->arrangement().entries[c.dragged].id));
        EXPECT_TRUE(dropOnRow(view, c.row, c.y, text));
        EXPECT_EQ(order(), c.order);
        EXPECT_FALSE(screen.draggedID());
    }
}

// The pictures of removed rows fading out in the list.
std::vector<QLabel*> leavingPictures(QWidget& list) {
    std::vector<QLabel*> out;
    // Searching direct children keeps labels inside the rows out of the count; a picture is told
    // from other labels by having both a pixmap and a fade.
    for (auto* label : list.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!label->pixmap().isNull() && OwnedFade::find(*label)) out.push_back(label);
    return out;
}

TEST_F(MultiAAFViewFixture, RowsSlideFadeInAndFadeOutWhenTheOrderChanges) {
    show(viewReels());
    QWidget& list = *view.rows()[0]->parentWidget();
    const int secondY = view.rows()[1]->y(), thirdY = view.rows()[2]->y();
    const Uuid third = model->arrangement().entries[2].id;
    view.rows()[1]->deleteButton().click();
    settleView();
    ASSERT_EQ(view.rows().size(), 2u);
    MultiAAFEntryRow* moved = view.rows()[1];
    ASSERT_EQ(moved->row().entry.id, third);
    auto* slide = moved->findChild<QVariantAnimation*>("kadro.layoutMove");
    ASSERT_NE(slide, nullptr) << "a kept row slides on the structural motion";
    EXPECT_EQ(slide->duration(), AppMotion::structural().milliseconds);
    // The animation is set to its two ends by hand, so the result doesn't hang on the machine's
    // speed. C starts at its old place, third, and ends in the second.
    slide->setCurrentTime(0);
    EXPECT_EQ(moved->y(), thirdY);
    slide->setCurrentTime(slide->duration());
    EXPECT_EQ(moved->y(), secondY);
    const auto pictures = leavingPictures(list);
    ASSERT_EQ(pictures.size(), 1u) << "the removed row fades out where it was";
    EXPECT_EQ(pictures[0]->y(), secondY);
    QPointer<QLabel> picture = pictures[0];
    QVariantAnimation& fadeOut = OwnedFade::find(*picture)->animation();
    fadeOut.setCurrentTime(0);
    EXPECT_EQ(OwnedFade::find(*picture)->level(), 1);
    EXPECT_DOUBLE_EQ(OwnedFade::find(*picture)->scale(), 1);
    // The middle is checked by bounds, as an easing curve need not give half the change at half
    // the time.
    fadeOut.setCurrentTime(fadeOut.duration() / 2);
    const double halfway = OwnedFade::find(*picture)->scale();
    EXPECT_GT(halfway, 0.97) << "it shrinks towards 0.97 as it fades";
    EXPECT_LT(halfway, 1);
    // Reaching the end only posts the deletion, so the picture can still be read on the next line.
    fadeOut.setCurrentTime(fadeOut.duration());
    EXPECT_DOUBLE_EQ(OwnedFade::find(*picture)->scale(), 0.97);
    // settleView wouldn't carry out a deletion posted from here, so it is sent by type; the
    // QPointer turns null once the label is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(picture) << "and goes once faded";

    // D is added to the current list, so A and C are kept and the new row comes last, at index 2.
    model->setArrangement(MultiAAFArranger::adding(
        {{"/m/D.aaf", {480000, 48000, 25, 2, 5, 1'048'576, "01:00:00:00"}}}, false, model->arrangement()));
    settleView();
    ASSERT_EQ(view.rows().size(), 3u);
    FadeVisibility* arriving = OwnedFade::find(*view.rows()[2]);
    ASSERT_NE(arriving, nullptr) << "a new row fades in";
    arriving->animation().setCurrentTime(0);
    EXPECT_EQ(arriving->level(), 0);
    EXPECT_DOUBLE_EQ(arriving->scale(), 0.97) << "and grows from 0.97";
    arriving->animation().setCurrentTime(arriving->animation().duration());
    EXPECT_EQ(arriving->level(), 1);
    EXPECT_DOUBLE_EQ(arriving->scale(), 1);

    norvi::editor::ReduceMotion::set(true);
    view.rows()[0]->deleteButton().click();
    settleView();
    const auto reducedPictures = leavingPictures(list);
    ASSERT_EQ(reducedPictures.size(), 1u) << "reduce motion: a removed row still fades";
    QVariantAnimation& reducedFade = OwnedFade::find(*reducedPictures[0])->animation();
    reducedFade.setCurrentTime(reducedFade.duration());
    EXPECT_DOUBLE_EQ(OwnedFade::find(*reducedPictures[0])->scale(), 1) << "without scaling";
    // Row 0 now holds C, the entry that slid earlier, so no animation may be left from that move
    // either.
    EXPECT_EQ(view.rows()[0]->findChild<QVariantAnimation*>("kadro.layoutMove"), nullptr) << "nor sliding";
    norvi::editor::ReduceMotion::set(false);
}

// A row scaled from its top edge keeps that edge in place; one scaled around its centre leaves it.
TEST(MultiAAFRowTransition, ScalingFromTheTopEdgeKeepsThatEdgeInPlace) {
    for (const auto anchor : {ScaleFadeEffect::Anchor::top, ScaleFadeEffect::Anchor::centre}) {
        QWidget holder;
        holder.resize(100, 100);
        holder.setAutoFillBackground(true);
        // White behind black makes the drawn area visible; at half opacity the row comes out grey,
        // so the checks ask whether a pixel is white rather than black.
        holder.setPalette(QPalette(Qt::white));
        auto* row = new QWidget(&holder);
        row->setGeometry(0, 0, 100, 100);
        row->setAutoFillBackground(true);
        row->setPalette(QPalette(Qt::black));
        auto* effect = new ScaleFadeEffect(0.5, row, anchor);
        row->setGraphicsEffect(effect);
        effect->setProgress(0.5); // drawn at 0.75 and half opacity
        const QImage image = holder.grab().toImage();
        // At 0.75 the 100-pixel row is 75 high: 0 to 75 when anchored at the top, 12.5 to 87.5
        // around the centre. So y 3 is painted and y 80 blank for the top anchor, and the reverse
        // for the centre. Across, both cover 12.5 to 87.5, leaving x 5 white.
        const bool top = anchor == ScaleFadeEffect::Anchor::top;
        EXPECT_EQ(image.pixelColor(50, 3) != QColor(Qt::white), top) << "the top edge";
        EXPECT_EQ(image.pixelColor(50, 80) == QColor(Qt::white), top) << "the bottom edge";
        EXPECT_EQ(image.pixelColor(5, 50), QColor(Qt::white)) << "the sides come in around the middle";
    }
}

} // namespace
} // namespace kadro
