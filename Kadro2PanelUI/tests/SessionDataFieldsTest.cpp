// The start-timecode and handle-size entries typed into offscreen: loading, clamping, committing on two
// digits with focus moving on, pasting, and the owner's verdict on handle sizes.
#include "Kadro2PanelUI/Views/SessionData/HandleSizeField.h"
#include "Kadro2PanelUI/Views/SessionData/TimecodeField.h"

#include "KadroShared/Core/Utils/HandleSizeEntry.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using Numbers = std::vector<std::int64_t>;

// Joins the segments' texts as they stand, without padding them here, so an expected "01:02:03:04"
// also proves that the field itself fills up to two digits.
QString shownSegments(const TimecodeField& field) {
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << field.segment(i)->text();
    return parts.join(QLatin1Char(':'));
}

class TimecodeFieldTest : public ::testing::Test {
protected:
    // The window owns the field as its child. The focus checks in these tests only hold in an
    // active window, so the constructor waits for activation before any key is sent.
    TimecodeFieldTest() {
        window.resize(300, 60);
        field = new TimecodeField(QStringLiteral("01:00:00:00"), [this](Numbers n) { commits.push_back(n); }, &window);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Focuses a segment with its text selected, as a click into it would leave it for typing over.
    QLineEdit* focus(int index) {
        auto* s = field->segment(index);
        s->setFocus();
        s->selectAll();
        QApplication::processEvents();
        return s;
    }

    // Declared before the window and so destroyed after it: a commit fired while the field is torn
    // down would still find this vector.
    std::vector<Numbers> commits;
    QWidget window;
    TimecodeField* field = nullptr;
};

TEST_F(TimecodeFieldTest, StoredTextsShowClampedOrZeroSegments) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    EXPECT_EQ(shownSegments(*field), "01:00:00:00");
    // Each segment is clamped to its own limit: in "25:61:00:40" the 25 becomes 23, 61 becomes 59
    // and 40 becomes 29. A text with three or five parts, or none, is not partly used; all four
    // segments fall to zero.
    for (const auto& c : std::vector<Case>{{"1:2:3:4", "01:02:03:04"},
                                          {"25:61:00:40", "23:59:00:29"},
                                          {"01:00:00", "00:00:00:00"},
                                          {"01:00:00:00:00", "00:00:00:00"},
                                          {"", "00:00:00:00"}}) {
        field->setValue(c.stored);
        EXPECT_EQ(shownSegments(*field), c.shown) << c.stored;
    }
    // Loading a value is silent even when it was clamped. Only the user's input may report, or
    // showing a stored text would already write it back.
    EXPECT_TRUE(commits.empty());
}

TEST_F(TimecodeFieldTest, TwoDigitsCommitClampedAndMoveFocusOn) {
    auto* minutes = focus(1);
    // The 7 replaces the selected "00" and leaves a single digit, which waits. The 5 makes it 75,
    // clamped to 59, and the commit carries all four numbers, not just the minutes.
    QTest::keyClicks(minutes, "7");
    EXPECT_EQ(minutes->text(), "7");
    EXPECT_TRUE(commits.empty());
    QTest::keyClicks(minutes, "5");
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0], (Numbers{1, 59, 0, 0}));
    EXPECT_EQ(minutes->text(), "59");
    EXPECT_TRUE(field->segment(2)->hasFocus());

    // a digit appended to two keeps the last two; a letter after two digits commits as they are
    auto* seconds = field->segment(2);
    // Drops any selection and puts the caret at the end, so the next digit is added instead of
    // typed over: "00" and "1" make "001", whose last two digits are 01.
    seconds->end(false);
    QTest::keyClicks(seconds, "1");
    EXPECT_EQ(commits.back(), (Numbers{1, 59, 1, 0}));
    EXPECT_TRUE(field->segment(3)->hasFocus());
    auto* frames = field->segment(3);
    frames->end(false);
    QTest::keyClicks(frames, "x");
    // Minutes, seconds and now frames have committed once each. The letter is dropped, but the two
    // digits left behind still count as a finished entry, although their value did not change.
    EXPECT_EQ(commits.size(), 3u);
    EXPECT_EQ(frames->text(), "00");

    // into an emptied segment a letter is dropped and nothing commits
    focus(0);
    QTest::keyClick(field->segment(0), Qt::Key_Backspace);
    QTest::keyClicks(field->segment(0), "a");
    EXPECT_EQ(field->segment(0)->text(), "");
    EXPECT_EQ(commits.size(), 3u);
}

TEST_F(TimecodeFieldTest, FramesClampToTwentyNineAndKeepFocus) {
    auto* frames = focus(3);
    // 45 is clamped to 29, and as no segment follows the frames the focus has nowhere to move on
    // to.
    QTest::keyClicks(frames, "45");
    EXPECT_EQ(commits.back(), (Numbers{1, 0, 0, 29}));
    EXPECT_TRUE(frames->hasFocus());
}

TEST_F(TimecodeFieldTest, PastingKeepsTheLastTwoDigits) {
    auto* seconds = focus(2);
    // A pasted text is not spread over the segments. Its digits are 1234 and the last two, 34, go
    // into the seconds alone; hours and minutes stay 1 and 0.
    QApplication::clipboard()->setText(QStringLiteral("12:34"));
    if (QApplication::clipboard()->text() != "12:34") GTEST_SKIP() << "no clipboard on this platform";
    QTest::keyClick(seconds, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(seconds->text(), "34");
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0], (Numbers{1, 0, 34, 0}));
    EXPECT_TRUE(field->segment(3)->hasFocus());
}

TEST_F(TimecodeFieldTest, LeavingTheFieldCommits) {
    auto* hours = focus(0);
    QTest::keyClicks(hours, "3");
    auto* elsewhere = new QLineEdit(&window);
    // A child added to a window that is already shown stays hidden until shown itself, and a
    // hidden widget cannot take the focus whose move triggers the commit of the single digit.
    elsewhere->show();
    elsewhere->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0], (Numbers{3, 0, 0, 0}));
    EXPECT_EQ(hours->text(), "03");
}

TEST(HandleSizeFieldTest, OwnerVerdictsAndTheTextTheBoxKeeps) {
    std::int64_t stored = 50;
    QWidget window;
    HandleSizeField* field = nullptr;
    // Plays the owner: false refuses the text and leaves `stored` alone, true means the new number
    // has been taken.
    field = new HandleSizeField(stored, [&](const QString& text) {
        const auto value = HandleSizeEntry::value(text.toStdString());
        if (!value) return false;
        stored = *value;
        return true;
    }, &window);
    window.show();
    auto* box = field->box();
    EXPECT_EQ(box->text(), "50");
    struct Case {
        const char* typed;
        std::int64_t stored;
        const char* shown;
    };
    // The cases run in order on one box, each starting from the number the last one left. 10000000
    // is still taken, while 10000001 and the empty text are refused and fall back to it. In "12a3"
    // the letter never gets into the box, leaving 123.
    for (const auto& c : std::vector<Case>{{"0050", 50, "0050"},
                                          {"0", 0, "0"},
                                          {"10000000", 10000000, "10000000"},
                                          {"10000001", 10000000, "10000000"},
                                          {"", 10000000, "10000000"},
                                          {"12a3", 123, "123"}}) {
        // Emptied by key first, because typing "" sends no keys at all: without this the empty
        // case would submit the previous text again.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, c.typed);
        QTest::keyClick(box, Qt::Key_Return);
        // For "0050" this hands back 50, the number the text already stands for, so the box must
        // keep the zeros as typed.
        field->setValue(stored); // the owner's value comes back
        EXPECT_EQ(stored, c.stored) << c.typed;
        EXPECT_EQ(box->text(), c.shown) << c.typed;
    }
}

} // namespace
} // namespace kadro
