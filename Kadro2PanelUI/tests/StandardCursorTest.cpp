// Cursor guarding: foreign cursors under the mouse become the arrow, standard ones and text's I-beam stay.
#include "Kadro2PanelUI/Platform/Cursor/CursorKeeper.h"
#include "Kadro2PanelUI/Platform/Cursor/StandardCursor.h"
#include "Kadro2PanelUI/Platform/Cursor/StandardCursorGuard.h"

#include <QApplication>
#include <QBitmap>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using kadro::CursorKeeper;
using kadro::StandardCursor;
using kadro::StandardCursorGuard;

namespace {

// What lies under the mouse matters for the I-beam alone: a bitmap is foreign over text as well as
// off it.
TEST(StandardCursor, BitmapsAreForeignAndAnIBeamOnlyOffText) {
    const struct {
        Qt::CursorShape shape;
        bool overText;
        bool foreign;
    } cases[] = {
        {Qt::BitmapCursor, false, true},  {Qt::BitmapCursor, true, true},    {Qt::IBeamCursor, false, true},
        {Qt::IBeamCursor, true, false},   {Qt::ArrowCursor, false, false},   {Qt::PointingHandCursor, false, false},
        {Qt::SizeHorCursor, false, false}, {Qt::SplitVCursor, false, false}, {Qt::ForbiddenCursor, false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(StandardCursor::isForeign(c.shape, c.overText), c.foreign) << c.shape;
}

// The host's own tool cursor, a picture.
QCursor hostToolCursor() {
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    return QCursor(picture, 0, 0);
}

// A guarded panel view in a shown window, with a label and a text field.
struct GuardedPanel {
    // The window comes first because the pointers below are built on it. Qt's parents own them:
    // the window owns the panel, and the panel the label, the field and the guard, so nothing is
    // deleted by hand.
    QWidget window;
    QWidget* panel = new QWidget(&window);
    QLabel* label = new QLabel("Label", panel);
    QLineEdit* field = new QLineEdit(panel);
    StandardCursorGuard* guard = new StandardCursorGuard(panel);

    GuardedPanel() {
        window.setGeometry(100, 100, 400, 300);
        panel->setGeometry(0, 0, 400, 300);
        label->setGeometry(10, 10, 200, 40);
        field->setGeometry(10, 100, 200, 40);
        window.show();
        // An ASSERT returns from its function and can't be used in a constructor, so a window that
        // fails to show is reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Override cursors form a stack for the whole application; one left behind would still be
    // there for the next test.
    ~GuardedPanel() {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
    void moveMouseTo(QWidget* widget) { QCursor::setPos(widget->mapToGlobal(widget->rect().center())); }
    // The override cursor after one tick of the keeper.
    Qt::CursorShape afterTick() {
        // Ticks by hand instead of waiting for the timer. An override must be set beforehand, as
        // overrideCursor() is null on an empty stack.
        CursorKeeper::shared().tick();
        return QGuiApplication::overrideCursor()->shape();
    }
};

TEST(StandardCursorGuard, TheHostsCursorsBecomeTheArrowButTextKeepsItsIBeam) {
    GuardedPanel view;
    ASSERT_TRUE(CursorKeeper::shared().isTicking());

    view.moveMouseTo(view.label);
    QGuiApplication::setOverrideCursor(hostToolCursor());
    EXPECT_EQ(view.afterTick(), Qt::ArrowCursor);

    // Replaces the top of the stack instead of pushing, so the stack stays one deep through the
    // whole test.
    QGuiApplication::changeOverrideCursor(QCursor(Qt::IBeamCursor));
    EXPECT_EQ(view.afterTick(), Qt::ArrowCursor) << "an I-beam over a label";

    view.moveMouseTo(view.field);
    QGuiApplication::changeOverrideCursor(QCursor(Qt::IBeamCursor));
    EXPECT_EQ(view.afterTick(), Qt::IBeamCursor) << "over a field";
    QGuiApplication::changeOverrideCursor(hostToolCursor());
    EXPECT_EQ(view.afterTick(), Qt::ArrowCursor) << "a bitmap even over a field";

    // The same label that lost its I-beam above may keep it once its text can be selected.
    view.label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    view.moveMouseTo(view.label);
    QGuiApplication::changeOverrideCursor(QCursor(Qt::IBeamCursor));
    EXPECT_EQ(view.afterTick(), Qt::IBeamCursor) << "over selectable text";

    QGuiApplication::changeOverrideCursor(QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(view.afterTick(), Qt::PointingHandCursor) << "a standard cursor of a control";
}

TEST(StandardCursorGuard, AnInheritedHostCursorIsReplacedOnEntering) {
    GuardedPanel view;
    view.window.setCursor(hostToolCursor()); // the host's window cursor, inherited by the panel
    view.moveMouseTo(view.label);
    view.guard->reclaim();
    // The label sets no cursor and would read the window's picture, while a line edit brings its
    // own I-beam, which must survive.
    EXPECT_EQ(view.label->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(view.field->cursor().shape(), Qt::IBeamCursor) << "the field's own cursor";
}

TEST(StandardCursorGuard, OnlyTheGuardedAreaAndWindowsOpenedFromItCount) {
    GuardedPanel view;
    QWidget outside(&view.window); // the host's part of the same window
    // Shrunk to end at 150, so that the panel no longer covers the host's part, which starts at
    // 200.
    view.panel->setGeometry(0, 0, 400, 150);
    outside.setGeometry(0, 200, 400, 100);
    outside.show();
    QCursor::setPos(outside.mapToGlobal(QPoint(50, 50)));
    QGuiApplication::setOverrideCursor(hostToolCursor());
    EXPECT_EQ(view.afterTick(), Qt::BitmapCursor) << "over the host's part";

    QDialog opened(view.panel); // a window the panel opened
    auto* label = new QLabel("Opened", &opened);
    // Placed beyond the window's right edge at 500, so that the point under the mouse belongs to
    // this dialog alone.
    opened.setGeometry(700, 100, 200, 100);
    label->setGeometry(0, 0, 200, 100);
    opened.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opened));
    EXPECT_EQ(CursorKeeper::attached(view.panel), QList<QWidget*>{&opened});
    QCursor::setPos(label->mapToGlobal(QPoint(20, 20)));
    // The override is still the host's picture, as the tick over the host's part left it alone.
    EXPECT_EQ(view.afterTick(), Qt::ArrowCursor);

    QDialog hostDialog(&outside); // opened by the host, not the panel
    hostDialog.setGeometry(700, 400, 200, 100);
    hostDialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hostDialog));
    QCursor::setPos(hostDialog.mapToGlobal(QPoint(20, 20)));
    // The last tick turned the override into the arrow, so the picture has to be put back before
    // this check can tell anything.
    QGuiApplication::changeOverrideCursor(hostToolCursor());
    EXPECT_EQ(view.afterTick(), Qt::BitmapCursor);
}

TEST(CursorKeeper, NoTimerRunsWithoutAGuardInAWindow) {
    auto view = std::make_unique<GuardedPanel>();
    EXPECT_TRUE(CursorKeeper::shared().isTicking());
    view.reset();
    // The timer is expected to be off after one tick that finds no guard left.
    CursorKeeper::shared().tick();
    EXPECT_FALSE(CursorKeeper::shared().isTicking());

    QWidget panel;
    auto* guard = new StandardCursorGuard(nullptr); // in no window: nothing to watch
    CursorKeeper::shared().tick();
    EXPECT_FALSE(CursorKeeper::shared().isTicking());
    // Getting a parent is enough to start the timer, though the panel is never shown. The panel
    // then also owns the guard.
    guard->setParent(&panel); // moves into a window
    EXPECT_TRUE(CursorKeeper::shared().isTicking());
}

} // namespace
