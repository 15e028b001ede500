/*
 * Drives a timecode field with real key and focus events and checks what it shows, what it commits
 * and when it takes a value from its owner. Each test opens a window with the field and a second
 * box, gives the field the focus, types, and ends editing by Return or by moving the focus away.
 * The commits are collected in a list that is never fed back, so the field's return to the owner's
 * value can be seen. Focus changes need the event loop to run before their effects are checked.
 */
#include "Kadro2PanelUI/Components/Timecode/TimecodeCounterField.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

// Texts read as text in failure messages.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace kadro {
namespace {

// A window with the field and a second box to move the focus to; the owner ignores commits.
struct FieldFixture {
    std::vector<QString> commits; // outlives the window, whose end may end editing
    QWidget window;
    TimecodeCounterField* field;
    // Both boxes are children of window, which deletes them, so window has to be declared before
    // them.
    QLineEdit* other = new QLineEdit(&window);

    explicit FieldFixture(const QString& value)
        : field(new TimecodeCounterField(value, [this](const QString& text) { commits.push_back(text); }, &window)) {
        other->move(0, 40);
        window.show();
        // Keyboard focus only takes hold in the active window, so without this the focus events
        // the tests wait for might not arrive.
        QApplication::setActiveWindow(&window);
    }

    void focus() {
        // A line edit does not select its text by itself on mouse focus, as it does on Tab, so the
        // selection checked later comes from the field's own handling.
        field->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents(); // the queued select-all and editing flag
    }
};

TEST(TimecodeCounterField, TypingShiftsDigitsInAndEndingCommitsOnce) {
    struct Case {
        const char* value;
        const char* keys; // "<" is Backspace, "^" pastes 1:2:3:4
        const char* shown;
        std::vector<QString> commits;
    };
    // Digits enter at the right of a row of zeros, and a ninth pushes out the first: 123456789
    // shows 23:45:67:89. The commit carries seconds and minutes over 59 but leaves frames alone:
    // 67 seconds become 1 minute 7, giving 23:46:07:89. In 99:99:99:99 the carry reaches 100
    // hours. Pasting 1:2:3:4 enters just the digits 1234. Keys without a digit still clear the
    // field to zeros. A result equal to the value commits nothing, while the untouched 1:00:00:00
    // commits because its padded form differs.
    const std::vector<Case> cases{
        {"01:00:00:00", "1", "00:00:00:01", {"00:00:00:01"}},
        {"01:00:00:00", "12", "00:00:00:12", {"00:00:00:12"}},
        {"01:00:00:00", "10000000", "10:00:00:00", {"10:00:00:00"}},
        {"01:00:00:00", "123456789", "23:45:67:89", {"23:46:07:89"}},
        {"01:00:00:00", "10000000<", "01:00:00:00", {}},
        {"00:00:00:00", "^", "00:00:12:34", {"00:00:12:34"}},
        {"01:00:00:00", "a ;b", "00:00:00:00", {"00:00:00:00"}},
        {"01:00:00:00", "00007500", "00:00:75:00", {"00:01:15:00"}},
        {"01:00:00:00", "00750000", "00:75:00:00", {"01:15:00:00"}},
        {"01:00:00:00", "99999999", "99:99:99:99", {"100:40:39:99"}},
        {"01:00:00:00", "01000000", "01:00:00:00", {}},
        {"1:00:00:00", "", "1:00:00:00", {"01:00:00:00"}},
        {"01:00:00;00", "", "01:00:00;00", {}},
    };
    QApplication::clipboard()->setText("1:2:3:4");
    for (const Case& c : cases) {
        FieldFixture f(c.value);
        f.focus();
        EXPECT_EQ(f.field->selectedText(), c.value) << "focus selects all";
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '<')
                QTest::keyClick(f.field, Qt::Key_Backspace);
            else if (*k == '^')
                QTest::keyClick(f.field, Qt::Key_V, Qt::ControlModifier);
            else
                QTest::keyClicks(f.field, QString(*k));
        }
        EXPECT_EQ(f.field->text(), c.shown) << c.keys;
        QTest::keyClick(f.field, Qt::Key_Return);
        // Return has already ended editing; leaving the field afterwards must not commit a second
        // time.
        f.other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f.commits, c.commits) << c.value << " typed " << c.keys;
        EXPECT_EQ(f.field->text(), c.value) << "the owner ignored the commit: its value shows again";
    }
}

TEST(TimecodeCounterField, OutlineFollowsEditing) {
    FieldFixture f("01:00:00:00");
    EXPECT_EQ(f.field->outlineColour(), PanelColors::white(20.0 / 255));
    f.focus();
    EXPECT_TRUE(f.field->coordinator().isEditing());
    EXPECT_EQ(f.field->outlineColour(), PanelColors::accent());
    f.other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(f.field->coordinator().isEditing());
}

TEST(TimecodeCounterField, OwnerValueWaitsUntilEditingEnds) {
    FieldFixture f("01:00:00:00");
    f.focus();
    QTest::keyClicks(f.field, "2");
    // Arrives in the middle of editing, so it is held back. The typed 00:00:00:02 is still
    // committed, and only then does the held value appear.
    f.field->setValue("02:00:00:00");
    EXPECT_EQ(f.field->text(), "00:00:00:02") << "typing is not overwritten";
    f.other->setFocus(); // Tab or a click elsewhere ends editing like Return
    QApplication::processEvents();
    EXPECT_EQ(f.commits, std::vector<QString>{"00:00:00:02"});
    EXPECT_EQ(f.field->text(), "02:00:00:00");

    f.field->setValue("03:00:00:00");
    EXPECT_EQ(f.field->text(), "03:00:00:00") << "idle: the owner's value shows at once";
}

} // namespace
} // namespace kadro
