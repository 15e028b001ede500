/*
 * Checks the issue list and its disclosure with real widgets: how high the list grows before it
 * scrolls, what absent values read as, how long names are shortened and copied, and how a click
 * opens and closes the list. Widget tests show the view and turn the event loop before measuring,
 * since layout follows from posted events. The disclosure tests keep the model in hand beside its
 * view, so that a click on the button can be checked on both.
 */
#include "Kadro2PanelUI/Components/Issues/IssueDisclosureView.h"
#include "Kadro2PanelUI/Components/Issues/IssueListView.h"
#include "Kadro2PanelUI/Components/Support/ElidedLabel.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace kadro {
namespace {

// Numbers run from 0, so items(2) gives "DIA 0" with "Clip 0" and "DIA 1" with "Clip 1", both at
// the same timecode.
std::vector<IssueItem> items(int count) {
    std::vector<IssueItem> out;
    for (int i = 0; i < count; ++i) out.push_back({"DIA " + std::to_string(i), "Clip " + std::to_string(i), "01:00:00:00"});
    return out;
}

TEST(IssueList, ScrollAreaShowsUpToEightRows) {
    struct Case {
        int items, height;
        bool scrolls;
    };
    // A row is 22 high: 3 rows take 66 and 8 take 176. Twelve would need 264, so the height stays
    // at 176 and the scroll bar gets a range.
    for (const Case& c : std::initializer_list<Case>{{0, 0, false}, {3, 66, false}, {8, 176, false}, {12, 176, true}}) {
        IssueListView view({items(c.items)});
        view.resize(600, view.sizeHint().height());
        view.show();
        QApplication::processEvents();
        EXPECT_EQ(view.scrollArea().height(), c.height) << c.items << " items";
        EXPECT_EQ(view.scrollArea().verticalScrollBar()->maximum() > 0, c.scrolls) << c.items << " items";
        EXPECT_LE(view.maximumWidth(), 720);
    }
}

TEST(IssueList, MissingClipAndTimecodeReadAsDash) {
    const IssueList list{{{"DIA 1", std::nullopt, std::nullopt}, {"DIA 2", "A001", "01:00:10:05"}}};
    EXPECT_EQ(list.rows(), (std::vector<IssueList::Row>{{"DIA 1", "—", "—"}, {"DIA 2", "A001", "01:00:10:05"}}));
}

TEST(IssueList, LongNamesShortenInTheMiddleWithTheFullNameAsTooltip) {
    const std::string longName = "Interview_Exterior_Street_Traffic_Recorded_Outside_Take_4_version_2.wav";
    IssueListView view({{{"DIA 1", longName, "01:00:00:00"}}});
    view.resize(500, view.sizeHint().height());
    view.show();
    QApplication::processEvents();
    // Cells follow the order of the item's fields, so index 1 is the clip name.
    ElidedLabel* clip = view.cells(0)[1];
    EXPECT_EQ(clip->toolTip().toStdString(), longName);
    EXPECT_TRUE(clip->text().startsWith("Interview")) << clip->text().toStdString();
    EXPECT_TRUE(clip->text().endsWith("2.wav")) << clip->text().toStdString();
    EXPECT_TRUE(clip->text().contains(QChar(0x2026)));

    // The selection covers just the shortened text, yet the clipboard must receive the whole name.
    clip->setSelection(0, int(clip->text().size()));
    QTest::keyClick(clip, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), longName) << "a copy is of the full name";
}

TEST(IssueDisclosure, WithoutItemsThereIsNothingToExpand) {
    IssueDisclosure model("Markers were read.", Qt::white, {});
    IssueDisclosureView view(model);
    EXPECT_EQ(view.button(), nullptr);
    model.toggle();
    EXPECT_FALSE(model.isExpanded());
}

TEST(IssueDisclosure, ExpandsAtOnceUnderReduceMotion) {
    norvi::editor::ReduceMotion::set(true);
    IssueDisclosure model("3 clips were skipped.", Qt::red, items(3));
    IssueDisclosureView view(model);
    view.show();
    EXPECT_EQ(view.button()->toolTip(), "Show the tracks and clips");
    QTest::mouseClick(view.button(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(model.isExpanded());
    ASSERT_NE(view.list(), nullptr);
    EXPECT_EQ(view.chevronDegrees(), 90);
    EXPECT_EQ(view.animation().state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(view.button()->toolTip(), "Hide the list");
    EXPECT_EQ(view.button()->accessibleDescription(), "Expanded");
    // The setting is static and outlives this view; it must be off before the second click, or the
    // collapse would not animate.
    norvi::editor::ReduceMotion::set(false);

    QTest::mouseClick(view.button(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(view.animation().state(), QAbstractAnimation::Running) << "collapsing moves on the spring";
    // Jumps to the end of the animation instead of waiting in real time; the list is gone only
    // once the collapse has finished.
    view.animation().setCurrentTime(view.animation().duration());
    EXPECT_EQ(view.chevronDegrees(), 0);
    EXPECT_EQ(view.list(), nullptr);
}

} // namespace
} // namespace kadro
