// The leave label, the Escape monitor and the timeline's first focus.
#include "Kadro2PanelUI/Components/Keyboard/PanelEscapeMonitor.h"
#include "Kadro2PanelUI/Components/Keyboard/PanelTimelineInitialFocus.h"
#include "Kadro2PanelUI/Views/Root/PanelLeave.h"
#include "Kadro2PanelUI/Views/Root/PanelLeaveConfirmation.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using kadro::PanelEscapeMonitor;
using kadro::PanelLeave;
using kadro::PresentationFlag;
using kadro::PanelLeaveConfirmation;

namespace {

// An ordinary noun is lowered and an acronym is not: 1 and "Track" give "1 track", 2 and "AAF"
// give "2 AAFs". Zero takes the plural.
TEST(PanelLeave, TheNounIsPluralForEveryCountButOneAndOnlyAnAcronymKeepsItsCapital) {
    const struct {
        long long count;
        const char* noun;
        const char* items;
    } cases[] = {
        {1, "Track", "1 track"}, {0, "Track", "0 tracks"}, {2, "AAF", "2 AAFs"},
        {12, "Track", "12 tracks"}, {1, "AAF", "1 AAF"},
    };
    for (const auto& c : cases) EXPECT_EQ(PanelLeave::items(c.count, c.noun), c.items);
    // What is cleared is the editor's, said beside the session that is not touched.
    EXPECT_EQ(PanelLeave::message(12, "Track"),
              "This clears the 12 tracks shown in the editor. Your Pro Tools session isn't touched.");
}

TEST(PanelLeaveConfirmation, TheLeaveButtonIsTheDestructiveDefaultAndReturnLeaves) {
    using Role = kadro::KadroDialogButton::Role;
    int left = 0;
    // The buttons are built without a dialog, so their order, roles and action can be checked
    // directly.
    const auto buttons = PanelLeaveConfirmation::buttons([&] { ++left; });
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].label, "Clear the Editor and Leave");
    EXPECT_EQ(buttons[0].role, Role::destructive);
    EXPECT_TRUE(buttons[0].isDefault);
    EXPECT_EQ(buttons[1].label, "Keep Editing");
    EXPECT_EQ(buttons[1].role, Role::cancel);
    EXPECT_FALSE(buttons[1].isDefault);
    buttons[0].action();
    EXPECT_EQ(left, 1);
}

// A widget that counts the Escape keys that reach it.
class EscapeCounter : public QWidget {
public:
    using QWidget::QWidget;
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) ++escapes;
        // The base class ignores the key, so Qt passes it on to the parent. An Escape that nobody
        // takes is therefore counted by the area and again by its window.
        QWidget::keyPressEvent(event);
    }
};

// A shown, active window with the monitor, a focusable area, a text field and the leave confirmation.
struct SheetWindow {
    PresentationFlag confirming; // outlives the window's card
    // Declared before the pointers below, which are its children and are deleted with it.
    EscapeCounter window;
    EscapeCounter* area = new EscapeCounter(&window);
    QLineEdit* field = new QLineEdit(&window);
    int cleared = 0;
    int leaves = 0;
    // Counts in `leaves`, while the confirmation counts in `cleared`, so a test can tell which of
    // the two answered a key.
    PanelEscapeMonitor* monitor = new PanelEscapeMonitor([this] { ++leaves; }, &window);

    SheetWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(area);
        layout->addWidget(field);
        area->setFocusPolicy(Qt::StrongFocus);
        // Nothing appears yet: the confirmation follows the flag, which a test raises later.
        PanelLeaveConfirmation::present(window, confirming, 3, "Track", [this] {
            EXPECT_FALSE(confirming.isPresented()) << "the flag is cleared first";
            ++cleared;
        });
        window.show();
        window.activateWindow();
        // The monitor acts only in the active window, and activation may come late. EXPECT is used
        // because ASSERT returns from the function, which a constructor doesn't allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Keeps the focus out of the text field, which would claim Escape for itself.
        area->setFocus();
    }
};

TEST(PanelEscapeMonitor, EscapeInTheActiveWindowAsksToLeaveOnceAndGoesNoFurther) {
    SheetWindow sheet;
    QTest::keyClick(sheet.area, Qt::Key_Escape);
    EXPECT_EQ(sheet.leaves, 1);
    // Zero in both counters shows that the monitor takes the key before any widget sees it.
    EXPECT_EQ(sheet.area->escapes, 0);
    EXPECT_EQ(sheet.window.escapes, 0);

    QTest::keyClick(sheet.area, Qt::Key_Return);
    EXPECT_EQ(sheet.leaves, 1) << "other keys pass";

    int latest = 0;
    // Replaces the handler given at construction; the monitor stays the same object.
    sheet.monitor->setOnEscape([&] { ++latest; });
    QTest::keyClick(sheet.area, Qt::Key_Escape);
    EXPECT_EQ(latest, 1) << "the latest handler runs";
}

TEST(PanelLeaveConfirmation, ReturnClearsTheFlagThenLeaves) {
    SheetWindow sheet;
    sheet.confirming.set(true);
    // Gives the card a chance to come up before the key is sent.
    QCoreApplication::processEvents();
    // Sent to the area, yet it must trigger the confirmation's default button.
    QTest::keyClick(sheet.area, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.cleared, 1);
    EXPECT_FALSE(sheet.confirming.isPresented());
    // The monitor has no part in this: Return is not its key.
    EXPECT_EQ(sheet.leaves, 0);
}

TEST(PanelEscapeMonitor, EscapeElsewhereOrClaimedIsLeftAlone) {
    SheetWindow sheet;

    sheet.confirming.set(true); // the leave confirmation is up: Escape is its "Keep Editing"
    QCoreApplication::processEvents();
    QTest::keyClick(sheet.area, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // Escape chose "Keep Editing": the flag falls, nothing is cleared and the monitor does not ask
    // to leave.
    EXPECT_EQ(sheet.leaves, 0);
    EXPECT_EQ(sheet.cleared, 0);
    EXPECT_FALSE(sheet.confirming.isPresented());
    // Lets the closing card finish before the focus is put back.
    QCoreApplication::processEvents();
    sheet.area->setFocus();

    sheet.field->setFocus(); // a text being edited takes Escape
    QTest::keyClick(sheet.field, Qt::Key_Escape);
    EXPECT_EQ(sheet.leaves, 0);
    // The same field and the same key; only the read-only state differs, so that alone decides who
    // gets Escape.
    sheet.field->setReadOnly(true);
    QTest::keyClick(sheet.field, Qt::Key_Escape);
    EXPECT_EQ(sheet.leaves, 1) << "a read-only field is not being edited";

    // A separate top-level window, so its activation takes the active state away from the sheet.
    EscapeCounter other; // the host's window, now the active one
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_Escape);
    QTest::keyClick(sheet.area, Qt::Key_Escape); // aimed at the monitor's window, which is not active
    EXPECT_EQ(sheet.leaves, 1);
    // The Escape sent to the other window arrived there untouched.
    EXPECT_EQ(other.escapes, 1);
}

TEST(PanelEscapeMonitor, AMovedMonitorFollowsItsNewWindowOnly) {
    SheetWindow first;
    SheetWindow second;
    // Removed so that only the moved monitor can answer in the second window.
    delete second.monitor;
    // The second window now owns the monitor, but its handler still counts in first.leaves.
    first.monitor->setParent(&second.window);
    second.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second.window));
    QTest::keyClick(second.area, Qt::Key_Escape);
    EXPECT_EQ(first.leaves, 1);

    first.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&first.window));
    QTest::keyClick(first.area, Qt::Key_Escape);
    EXPECT_EQ(first.leaves, 1) << "its old window is no longer its";
    // With no monitor left in this window, the key reaches the area.
    EXPECT_EQ(first.area->escapes, 1);

    // A monitor without a parent is deleted by no window, so the pointer takes it over. Declared
    // last, it goes before the SheetWindow its handler refers to.
    std::unique_ptr<PanelEscapeMonitor> loose(first.monitor);
    loose->setParent(nullptr); // out of every window
    second.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second.window));
    QTest::keyClick(second.area, Qt::Key_Escape);
    EXPECT_EQ(first.leaves, 1);
    EXPECT_EQ(second.area->escapes, 1);
}

// The editor's timeline, as the focus view sees it.
class FakeTimeline : public QWidget {
public:
    using QWidget::QWidget;
};

using TimelineFocus = kadro::PanelTimelineInitialFocus<FakeTimeline>;

TEST(PanelTimelineInitialFocus, TheTimelineIsFocusedOnceAndAgainAfterARefusal) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("Other", &window);
    auto* holder = new QWidget(&window);
    // One level below the window, so the search has to go down into the holder.
    auto* timeline = new FakeTimeline(holder);
    layout->addWidget(button);
    layout->addWidget(holder);
    window.show();
    // Qt gives no focus to a disabled widget, so the first attempt fails.
    timeline->setEnabled(false); // refuses focus

    auto* focus = new TimelineFocus(&window);
    // Construction only schedules the attempt; the focus moves once the event loop turns.
    EXPECT_TRUE(focus->scheduled());
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(focus->didFocus());
    EXPECT_FALSE(focus->scheduled());

    timeline->setEnabled(true);
    // The failed attempt was not counted as done, so a refresh tries again.
    focus->refresh();
    QCoreApplication::processEvents();
    EXPECT_TRUE(focus->didFocus());
    EXPECT_EQ(window.focusWidget(), timeline);

    button->setFocus(); // the user clicks elsewhere: focus stays there
    // After a success a refresh changes nothing, or it would pull the focus away from the button.
    focus->refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.focusWidget(), button);

    // Leaving the window resets the state, so the return counts as a first time and takes the
    // focus back from the button.
    focus->setParent(nullptr); // leaves its window and comes back
    EXPECT_FALSE(focus->didFocus());
    focus->setParent(&window);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.focusWidget(), timeline);
    delete focus;
}

TEST(PanelTimelineInitialFocus, TheSearchIsDepthFirstAndFindsNothingWithoutATimeline) {
    QWidget root;
    auto* branch = new QWidget(&root);
    // Two levels below the branch. A breadth-first search would meet the root's own timeline first
    // and return that one.
    auto* deep = new FakeTimeline(new QWidget(branch));
    new FakeTimeline(&root); // later sibling of the branch
    EXPECT_EQ(TimelineFocus::timeline(&root), deep);
    QWidget empty;
    new QWidget(&empty);
    EXPECT_EQ(TimelineFocus::timeline(&empty), nullptr);
}

} // namespace
