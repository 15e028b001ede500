// Text clamped to a number of wrapped lines, measured with the application's font.
#include "Kadro2PanelUI/Components/Support/LineClamp.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStringList>
#include <gtest/gtest.h>

using kadro::clampedLines;

// Runs clampedLines over a table of texts, splits each result at its line breaks and checks the
// number of lines, the width of every line and whether the last one ends in an ellipsis. Exact
// lines are compared where the table gives them; the longer texts, whose breaks depend on the
// font, are checked for shape alone.
TEST(LineClamp, WrapsAndShortensTheLastLine) {
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    // The width comes from the font under test, so the cases keep their proportions whichever font
    // the application has.
    const double width = metrics.horizontalAdvance("mmmmmmmmmmmm");
    struct Case {
        QString text;
        int lines;
        QStringList expected; // empty: only the shape is checked
        bool shortened;
    };
    const std::vector<Case> cases{
        {"Short", 2, {"Short"}, false},
        {"", 2, {""}, false},
        {"one\ntwo\nthree", 2, {"one", "two…"}, true},
        {"one\ntwo", 2, {"one", "two"}, false},
        {"The new release reads clip gain and fades from every track of the session", 2, {}, true},
        {QString(80, 'w'), 2, {}, true}, // a word too long for a line breaks inside
        {"Three lines of room are enough for this text", 3, {}, false},
    };
    for (const auto& c : cases) {
        const QStringList shown = clampedLines(c.text, font, width, c.lines).split('\n');
        SCOPED_TRACE(c.text.toStdString());
        // The empty text is compared too: its list holds one empty string, which is what splitting
        // "" gives, so the list itself is not empty.
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(shown, c.expected);
        }
        EXPECT_LE(shown.size(), c.lines);
        EXPECT_EQ(shown.back().endsWith(u'…'), c.shortened);
        // Half a unit over the width is tolerated, so fractional advances do not fail a line that
        // fits.
        for (const auto& line : shown) EXPECT_LE(metrics.horizontalAdvance(line), width + 0.5) << line.toStdString();
        if (c.shortened) {
            EXPECT_EQ(shown.size(), c.lines);
            // The shortened cases all ask for two lines, so the first line never carries the
            // ellipsis and must be a plain prefix of the text. Both sides are simplified because
            // line breaks and spaces may differ at the wrap.
            EXPECT_TRUE(c.text.simplified().startsWith(shown.first().simplified()));
        }
    }
    EXPECT_EQ(clampedLines("Anything", font, 0, 2), "");
}
