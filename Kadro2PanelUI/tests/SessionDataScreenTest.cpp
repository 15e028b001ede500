// The session-data screen offscreen: the settings row kit's rows (reports without changing themselves,
// locks, dropdown titles and menus, blocks without title), the options column over the step model
// (blocks per mode, writes, typing that keeps its focus across the model's refresh) and the screen's
// forward button and step blocks.
#include "Kadro2PanelUI/Components/Steps/NextButton.h"
#include "Kadro2PanelUI/Components/Steps/StepBlocksView.h"
#include "Kadro2PanelUI/Views/SessionData/HandleSizeField.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataColumn.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataView.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsBlock.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsCheckboxRow.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsDropdownRow.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsNoteRow.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsRadioRow.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsToggleRow.h"
#include "Kadro2PanelUI/Views/SessionData/TimecodeField.h"
#include "Kadro2PanelUI/tests/SessionDataStepFixture.h"

#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using StepMode = SessionDataViewModel::Mode;

TEST(SettingsKitTest, RowsReportWithoutChangingThemselvesAndLockedRowsReportNothing) {
    // Shared by the checkbox and the toggle, so its size shows at once whether either of them has
    // reported. It is declared before the window, which owns the rows whose callbacks refer to it.
    std::vector<bool> changes;
    int actions = 0;
    QWidget window;
    auto* checkbox = new SettingsCheckboxRow("Adjust", std::nullopt, true, true, [&](bool on) { changes.push_back(on); });
    auto* radio = new SettingsRadioRow("Replace", true, true, [&] { ++actions; });
    auto* toggle = new SettingsToggleRow("Clip Gain", std::nullopt, false, false, [&](bool on) { changes.push_back(on); });
    auto* layout = new QVBoxLayout(&window);
    // The element type is spelled out because the three pointers differ in type and a plain braced
    // list could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{checkbox, radio, toggle})
        layout->addWidget(w);
    window.resize(360, 200);
    window.show();

    QTest::mouseClick(checkbox, Qt::LeftButton, {}, QPoint(40, checkbox->height() / 2));
    // The row was built as on, and a click reports the opposite of what it shows: false. The row
    // itself waits for setOn.
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_TRUE(checkbox->isOn()); // until the owner says otherwise
    checkbox->setOn(false);
    EXPECT_FALSE(checkbox->isOn());

    QTest::mouseClick(radio, Qt::LeftButton);
    QTest::mouseClick(radio, Qt::LeftButton);
    EXPECT_EQ(actions, 2); // an already selected choice runs again

    // Built disabled, so the list keeps the single entry from the checkbox.
    QTest::mouseClick(toggle->toggle(), Qt::LeftButton);
    EXPECT_EQ(changes.size(), 1u); // disabled
    EXPECT_DOUBLE_EQ(SettingsRowFrame::opacityOf(*toggle), 0.35);
    checkbox->setRowEnabled(false);
    QTest::mouseClick(checkbox, Qt::LeftButton);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_FALSE(checkbox->isHovered() && checkbox->isEnabled());
    // Lifting the lock later restores both full opacity and reporting. The toggle is still off, so
    // its first report is true.
    toggle->setRowEnabled(true);
    EXPECT_DOUBLE_EQ(SettingsRowFrame::opacityOf(*toggle), 1.0);
    QTest::mouseClick(toggle->toggle(), Qt::LeftButton);
    EXPECT_EQ(changes.back(), true);
}

TEST(SettingsKitTest, DropdownTitlesMenusAndHints) {
    // Two options share the value 1 on purpose: the title takes the first match, "One", while the
    // menu further down ticks both.
    const SettingsDropdownRow::Options shared{{1, "One"}, {2, "Two"}, {1, "Uno"}};
    EXPECT_EQ(SettingsDropdownRow::title(1, shared), "One");
    EXPECT_EQ(SettingsDropdownRow::title(7, shared), "");

    std::vector<int> picks;
    SettingsDropdownRow row("Audio", std::nullopt, 1, shared, true, [&](int v) { picks.push_back(v); });
    // Made without a parent, so the caller has to delete it.
    std::unique_ptr<QMenu> menu(row.menu(nullptr));
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_FALSE(menu->actions()[1]->isChecked());
    EXPECT_TRUE(menu->actions()[2]->isChecked()); // every item of the current value
    menu->actions()[0]->trigger(); // the current one reports too
    menu->actions()[1]->trigger();
    EXPECT_EQ(picks, (std::vector<int>{1, 2}));
    // Although "Two" was just picked, the face still reads "One": a pick is only reported, and the
    // text changes through setValue. A value without an option, such as 9, leaves it blank.
    EXPECT_EQ(row.face()->text(), "One");
    row.setValue(9);
    EXPECT_EQ(row.face()->text(), "");
    // The row is a temporary that is gone after this statement, so the menu must be able to
    // outlive it. With neither options nor a callback it is still created, just empty.
    std::unique_ptr<QMenu> none(SettingsDropdownRow("Empty", std::nullopt, 0, {}, true, {}).menu(nullptr));
    EXPECT_TRUE(none->actions().isEmpty());

    SettingsToggleRow hinted("Label", QString("A hint that wraps"), true, true, {});
    SettingsToggleRow plain("Label", std::nullopt, true, true, {});
    // A hint gives the row more room: the top margin is 10 instead of 4.
    EXPECT_EQ(hinted.layout()->contentsMargins().top(), 10);
    EXPECT_EQ(plain.layout()->contentsMargins().top(), 4);
    EXPECT_NE(hinted.hintLabel(), nullptr);

    SettingsBlock untitled("", {new SettingsNoteRow("A note")});
    EXPECT_EQ(untitled.heading(), nullptr);
    EXPECT_EQ(untitled.layout()->contentsMargins().bottom(), 32);
    SettingsBlock titled("Media Options", {new SettingsNoteRow("A note")});
    ASSERT_NE(titled.heading(), nullptr);
    EXPECT_EQ(titled.rows().size(), 1u);
}

// The column over a step model in a shown window.
class SessionDataColumnTest : public ::testing::Test {
protected:
    // May be called more than once in a test. Each call replaces step, window and column, so
    // pointers to rows from an earlier call are dangling afterwards.
    void show(StepMode mode, bool multi) {
        window.reset(); // the column observes the model it goes with
        step = std::make_unique<testing::SessionDataStep>(mode, multi);
        // Consolidating opens the handle-size field and the start mapping opens the timecode
        // field. Without these two options the typing test would meet locked fields.
        step->store.data.audioMediaOption = SessionData::AudioMediaOption::consolidateFromSource;
        step->store.data.timecodeMapping = SessionData::TimecodeMapping::mapStartTimecode;
        // The step made a model in its own constructor, before the options above were set. This
        // one is built once they are in the store.
        step->model = std::make_shared<SessionDataViewModel>(step->manager, step->store, step->reads,
                                                             [this] { return step->settings; }, mode, multi);
        window = std::make_unique<QWidget>();
        column = new SessionDataColumn(*step->model, window.get());
        window->resize(480, 1400);
        // The window has no layout, so the column has to be sized by hand.
        column->resize(480, 1400);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QStringList titles() const {
        QStringList out;
        for (auto* b : column->blocks())
            out << b->title();
        return out;
    }
    // The index counts dividers as rows, so the third playlist choice is at 4, not 2. A row of
    // another type gives null.
    template <class T> T* rowOf(const QString& block, int index) const {
        return dynamic_cast<T*>(column->block(block)->rows().at(index));
    }

    // Declared before the window, so at teardown the window and its column go first and the model
    // they observe is still there.
    std::unique_ptr<testing::SessionDataStep> step;
    std::unique_ptr<QWidget> window;
    SessionDataColumn* column = nullptr;
};

TEST_F(SessionDataColumnTest, BlocksPerModeAndRowsWriteThroughTheModel) {
    show(StepMode::zedizove, false);
    EXPECT_EQ(titles(), (QStringList{"Template Tracks", "Main Playlist Options", "Media Options",
                                     "Sample Rate Conversion Options"}));
    show(StepMode::importAAF, false);
    EXPECT_EQ(titles().size(), 6);
    // Rows and their dividers: replace, divider, overlay (locked), divider, do not import.
    auto* overlay = rowOf<SettingsRadioRow>("Main Playlist Options", 2);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isEnabled());
    auto* doNotImport = rowOf<SettingsRadioRow>("Main Playlist Options", 4);
    QTest::mouseClick(doNotImport, Qt::LeftButton);
    EXPECT_EQ(step->model->sessionData().mainPlaylistOption, SessionData::MainPlaylistOption::doNotImport);
    // The model has changed as soon as the click returns, but the column follows later, so its
    // widgets are waited for while the model is checked directly.
    EXPECT_TRUE(QTest::qWaitFor([&] { return doNotImport->isSelected(); }, 5000));
    EXPECT_EQ(rowOf<SettingsRadioRow>("Main Playlist Options", 4), doNotImport); // updated in place

    auto* templates = rowOf<SettingsToggleRow>("Template Tracks", 0);
    QTest::mouseClick(templates->toggle(), Qt::LeftButton);
    EXPECT_FALSE(step->model->importsTemplateTracks());
    // The one write is the playlist click. The options set in show() went straight into the
    // store's data, which does not count.
    EXPECT_EQ(step->store.writes, 1); // the switch is not a session-data write
    EXPECT_TRUE(QTest::qWaitFor([&] { return !templates->isOn(); }, 5000));
}

// Every choice of every menu, picked through the model, shows its whole title in the column
// ("Maintain absolute values" was cut to "Maintain absolute valu…").
TEST_F(SessionDataColumnTest, MenusShowTheirWholeTitles) {
    show(StepMode::importAAF, false);
    // The column may rebuild a row when the model changes: each is found again by its place.
    const auto dropdowns = [this] {
        std::vector<SettingsDropdownRow*> out; // the rows declare no meta-object of their own
        for (auto* widget : column->findChildren<QWidget*>())
            if (auto* row = dynamic_cast<SettingsDropdownRow*>(widget)) out.push_back(row);
        return out;
    };
    const auto rowAt = [&](std::size_t i) { return dropdowns().at(i); };
    const auto count = dropdowns().size();
    // Keeps the loop from passing without having checked anything, should the search find no
    // dropdowns.
    ASSERT_GE(count, 2u);
    for (std::size_t i = 0; i < count; ++i) {
        // The menus before this one were left on their last choice, so the lock is judged as the
        // column stands now, not as it was first shown.
        if (!rowAt(i)->isEnabled()) continue;
        // Has no parent and is held here, so it survives if a choice makes the column rebuild the
        // row it came from.
        const std::unique_ptr<QMenu> menu(rowAt(i)->menu(nullptr));
        for (auto* choice : menu->actions()) {
            const QString title = choice->text();
            choice->trigger();
            ASSERT_TRUE(QTest::qWaitFor([&] { return rowAt(i)->face()->text() == title; }, 5000))
                << title.toStdString();
            // Lets layout work still queued after the new title run before the visible text is
            // read.
            QApplication::processEvents();
            // The face already holds the full title by now; this compares the part of it that is
            // really displayed, which would differ if the row were too narrow.
            EXPECT_EQ(rowAt(i)->shownTitle().toStdString(), title.toStdString());
        }
    }
}

TEST_F(SessionDataColumnTest, TypingKeepsItsFieldAcrossTheModelsRefresh) {
    show(StepMode::importAAF, false);
    auto* minutes = column->timecodeField()->segment(1);
    minutes->setFocus();
    minutes->selectAll();
    QTest::keyClicks(minutes, "75");
    EXPECT_EQ(step->model->sessionData().mappedStartTimecode, "01:59:00:00");
    auto* seconds = column->timecodeField()->segment(2);
    // The second digit moved the focus to the seconds before this refresh arrives. The refresh
    // must update the field in place, since a rebuilt one would lose the focus and the next key.
    QTest::qWait(50); // the column's refresh runs
    EXPECT_TRUE(seconds->hasFocus());
    // One key is enough here because it joins the "00" already in the segment: "003" keeps its
    // last two digits, 03, and two digits commit at once.
    QTest::keyClicks(seconds, "3");
    EXPECT_EQ(step->model->sessionData().mappedStartTimecode, "01:59:03:00");

    auto* box = column->handleSizeField()->box();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "50");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(step->model->sessionData().handleSizeMilliseconds, 50);
    QTest::qWait(50); // the field learns the stored value
    box->selectAll();
    QTest::keyClicks(box, "0050"); // taken, and shown as typed: the stored value did not change
    QTest::keyClick(box, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(box->text(), "0050");
    box->selectAll();
    // One above the largest accepted size, so it is refused: the model stays at 50 and the box
    // returns to the plain stored number, not to the "0050" it showed before.
    QTest::keyClicks(box, "10000001");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(step->model->sessionData().handleSizeMilliseconds, 50);
    EXPECT_EQ(box->text(), "50");

    // Locked with another audio option, the field keeps its stored value.
    step->model->update([](SessionData d) {
        d.audioMediaOption = SessionData::AudioMediaOption::linkToSource;
        return d;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->isEnabled(); }, 5000));
    EXPECT_EQ(box->text(), "50");
}

TEST(SessionDataViewTest, ForwardNeedsAProjectAndCanRunAndStepsFollowTheMode) {
    testing::SessionDataStep step(StepMode::importAAF, true);
    int nexts = 0, backs = 0;
    SessionDataView view(*step.model, [&] { ++backs; }, [&] { ++nexts; }, "Import", true);
    view.resize(1100, 800);
    view.show();
    // Forward needs both conditions. The view was told it can run, but no project is loaded yet.
    EXPECT_FALSE(view.nextButton()->isEnabled()); // no project
    EXPECT_EQ(view.stepBlocks()->blocks().total, 3);
    EXPECT_EQ(view.stepBlocks()->blocks().current, 3);
    // Loading goes to the project manager and the view learns of it later, hence the wait;
    // setCanRun below takes effect at once.
    step.load({{"Boom", ClipCategory::speech, ""}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.nextButton()->isEnabled(); }, 5000));
    view.setCanRun(false);
    EXPECT_FALSE(view.nextButton()->isEnabled());
    // Going back has to work while forward is locked.
    QTest::mouseClick(view.backButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
    view.setCanRun(true);
    QTest::mouseClick(view.nextButton(), Qt::LeftButton);
    EXPECT_EQ(nexts, 1);

    testing::SessionDataStep single;
    SessionDataView two(*single.model, {}, {}, "Zedizove", true);
    // The mode is importAAF as above and only the multi-AAF flag differs: three steps with it, two
    // without. The button's label has no say in this.
    EXPECT_EQ(two.stepBlocks()->blocks().total, 2);
}

} // namespace
} // namespace kadro
