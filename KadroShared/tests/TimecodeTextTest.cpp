// The one label reader under each caller's rules, the two before-zero rules and the elapsed forms.
#include "KadroShared/Core/Utils/TimecodeText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kadro {
namespace {

// "01:02:03:04", ";" for drop frame, or "none".
std::string shown(const std::optional<TimecodeLabel>& label) {
    // Turns a refused label into text, so that one string column can expect either outcome.
    return label ? label->formatted() : "none";
}

// Each text runs through four rules, and the columns show where they part. Frame-count labels
// merge doubled separators and also split at ".", so "01::00:00:00" has four fields there but five
// for a timeline start. A timeline start keeps the empty field, accepts negative and out-of-range
// values, and takes ";" just before the frames at a drop-frame rate. Lenient reading turns an
// unreadable field into zero, where the strict one refuses the label.
TEST(TimecodeText, EachRuleAcceptsWhatItsCallersRead) {
    struct Case {
        const char* text;
        const char* fields;     // a label's fields
        const char* frameCount; // a session's or an AAF's frame-count label
        const char* dropStart;  // a timeline start at a rate with drop frame, lenient
        const char* plainStart; // the same at a rate without, refusing an unread field
    };
    const Case cases[] = {
        {"01:00:00:00", "01:00:00:00", "01:00:00:00", "01:00:00:00", "01:00:00:00"},
        {"01:00:00;00", "01:00:00;00", "01:00:00;00", "01:00:00;00", "none"},
        {"01;00:00:00", "01:00:00:00", "01:00:00:00", "none", "none"},
        {"01;00:00;00", "01:00:00;00", "01:00:00;00", "none", "none"},
        {"01:00:00:00.50", "01:00:00:00", "01:00:00:00", "01:00:00:00", "none"},
        {"01.00.00;00", "none", "01:00:00;00", "none", "none"},
        {"01::00:00:00", "none", "01:00:00:00", "none", "none"},
        {"01:00:00:00;", "none", "01:00:00;00", "none", "none"},
        {"01:xx:00:00", "none", "none", "01:00:00:00", "none"},
        {"01::00:00", "none", "none", "01:00:00:00", "none"},
        {"-01:00:00:00", "none", "none", "-1:00:00:00", "-1:00:00:00"},
        {"01:60:00:-1", "none", "none", "01:60:00:-1", "01:60:00:-1"},
        {"+1:2:3:4", "01:02:03:04", "01:02:03:04", "01:02:03:04", "01:02:03:04"},
        {"01:00:00:00:00", "none", "none", "none", "none"},
        {"01:00:00", "none", "none", "none", "none"},
        {" 01:00:00:00", "none", "none", "00:00:00:00", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shown(TimecodeText::read(c.text)), c.fields);
        EXPECT_EQ(shown(TimecodeText::read(c.text, TimecodeText::frameCount())), c.frameCount);
        // The first argument says whether the rate has drop-frame, the second whether an
        // unreadable field counts as zero.
        EXPECT_EQ(shown(TimecodeText::read(c.text, TimecodeText::typedStart(true, true))), c.dropStart);
        EXPECT_EQ(shown(TimecodeText::read(c.text, TimecodeText::typedStart(false, false))), c.plainStart);
    }
}

// The check is about shape, not range, so 99:99:99:99 passes. Every field needs two digits, ";"
// may stand before the frames alone, and subframes are a "." with exactly two digits.
TEST(TimecodeText, FixedWidthIsTheExportForm) {
    for (const char* text : {"01:00:00:00", "23:59:59;29", "01:00:00:00.50", "99:99:99:99"})
        EXPECT_TRUE(TimecodeText::isFixedWidth(text)) << text;
    for (const char* text : {"1:00:00:00", "01;00:00:00", "01:00:00.00", "01:00:00:00.5", "01:00:00:0a",
                             "01:00:00:00,50", " 01:00:00:00"})
        EXPECT_FALSE(TimecodeText::isFixedWidth(text)) << text;
}

// The question is answered from separators, without needing a readable label: "garbage;" says
// drop-frame. The ending ".50" is taken off as subframes and leaves ";" as the last separator,
// while ".5x" stays and its "." wins. At a rate without drop-frame the answer is no, whatever the
// text holds.
TEST(TimecodeText, DropFrameIsTheLastSeparatorThatSeparates) {
    // A "." after the last ";" hides it from frame-count labels, not from a timeline start.
    EXPECT_FALSE(TimecodeText::saysDropFrame("01:00:00;00.5x"));
    EXPECT_TRUE(TimecodeText::saysDropFrame("01:00:00;00.5x", TimecodeText::typedStart(true, false)));
    EXPECT_TRUE(TimecodeText::saysDropFrame("01:00:00;00.50"));
    EXPECT_TRUE(TimecodeText::saysDropFrame("garbage;"));
    EXPECT_FALSE(TimecodeText::saysDropFrame("01:00:00;00", TimecodeText::typedStart(false, false)));
    EXPECT_FALSE(TimecodeText::saysDropFrame(""));
}

// Flooring rounds each field down by itself and counts the frames up from the lower second. For
// −3661.25 s at 30 that gives −2 in hours, minutes and seconds, and 0.75 × 30 = 22.5, so frame 22.
// Truncating rounds each field towards zero and leaves the frames at 0 in these cases, so −0.5 s
// shows as plain zero.
TEST(TimecodeText, BeforeZeroByEitherRule) {
    using Rule = TimecodeText::BeforeZero;
    struct Case {
        double seconds;
        double fps;
        const char* floored;
        const char* truncated;
    };
    for (const auto& c : {Case{-0.5, 25, "-1:-1:-1:12", "00:00:00:00"}, Case{-1.5, 25, "-1:-1:-2:12", "00:00:-1:00"},
                          Case{-3661.25, 30, "-2:-2:-2:22", "-1:-1:-1:00"}, Case{-0.04, 24, "-1:-1:-1:23", "00:00:00:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(shown(TimecodeText::beforeZero(c.seconds, c.fps, Rule::floorPerField)), c.floored);
        EXPECT_EQ(shown(TimecodeText::beforeZero(c.seconds, c.fps, Rule::truncatePerField)), c.truncated);
    }
    // A value whose fields don't fit 64 bits gives no label.
    EXPECT_EQ(TimecodeText::beforeZero(-1e300, 25, Rule::floorPerField), std::nullopt);
}

// The exported form wants each part in its place, so 90 seconds must be written 1:30. The loose
// form just adds up what it finds: "1:75" is 60 + 75 = 135, "1.5:30" is 90 + 30 = 120, and an
// empty part is skipped. Both stop at three parts, and 90000 is too large even for the loose form.
TEST(TimecodeText, ElapsedSecondsKeepEachFormsMeaning) {
    using Form = TimecodeText::Elapsed;
    struct Case {
        const char* text;
        std::optional<double> exported;
        std::optional<double> loose;
    };
    const Case cases[] = {
        {"1:30", 90, 90},
        {"1:02:03.5", 3723.5, 3723.5},
        {"45", 45, 45},
        {"90", std::nullopt, 90},
        {"90000", std::nullopt, std::nullopt},
        {"1:75", std::nullopt, 135},
        {"1.5:30", std::nullopt, 120},
        {"1::30", std::nullopt, 90},
        {"-5", std::nullopt, -5},
        {"1:2:3:4", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        // Not a number of seconds: before, the session text read the last part as NaN.
        {"1:nan", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TimecodeText::elapsedSeconds(c.text, Form::exported), c.exported);
        EXPECT_EQ(TimecodeText::elapsedSeconds(c.text, Form::loose), c.loose);
    }
}

} // namespace
} // namespace kadro
