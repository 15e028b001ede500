/*
 * Checks the wrapping arithmetic on plain sizes first, then the layout that applies it to real
 * widgets. FlowArrangement breaks sizes into lines, measures them and places them, so its results
 * can be tested without a widget. The numbers in its braces are the gap between items, the gap
 * between lines, and whether lines are centred.
 */
#include "Kadro2PanelUI/Components/Layout/FlowLayout.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace kadro {
namespace {

std::vector<QSizeF> widths(std::initializer_list<double> list, double height = 20) {
    std::vector<QSizeF> out;
    for (double w : list) out.emplace_back(w, height);
    return out;
}

TEST(FlowArrangement, BreaksIntoLines) {
    struct Case {
        std::vector<QSizeF> sizes;
        double maxWidth;
        std::vector<std::vector<int>> lines;
        std::vector<double> lineWidths;
    };
    // Gaps count only between items: 40 + 8 + 40 = 88 fits into 100, and a third 40 would make
    // 136, so it wraps. An item wider than the limit gets a line to itself instead of being
    // dropped or shrunk.
    const std::vector<Case> cases{
        {widths({40, 40, 40}), 100, {{0, 1}, {2}}, {88, 40}},
        {widths({46, 46}), 100, {{0, 1}}, {100}}, // exactly the width stays on the line
        {widths({}), 100, {}, {}},
        {widths({30, 150, 30}), 100, {{0}, {1}, {2}}, {30, 150, 30}},
        {widths({40, 40, 40}), FlowArrangement::unbounded, {{0, 1, 2}}, {136}},
    };
    const FlowArrangement flow{8, 6, false};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto lines = flow.lines(cases[i].sizes, cases[i].maxWidth);
        // A wrong number of lines ends the test here, before the loop indexes the expected lines.
        ASSERT_EQ(lines.size(), cases[i].lines.size()) << "case " << i;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            EXPECT_EQ(lines[l].items, cases[i].lines[l]) << "case " << i << " line " << l;
            EXPECT_EQ(lines[l].width, cases[i].lineWidths[l]) << "case " << i << " line " << l;
        }
    }
}

TEST(FlowArrangement, SizesAndPlaces) {
    struct Case {
        FlowArrangement flow;
        std::vector<QSizeF> sizes;
        QRectF bounds;
        QSizeF size;
        std::vector<QPointF> origins;
    };
    // An item lower than its line is centred in it: height 10 in a line of 20 sits at y 5. Centred
    // lines start from the bounds: 10 + (100 - 88) / 2 = 16, and the second line lies at 10 + 20 +
    // 6 = 36. A centred item wider than the bounds sticks out equally on both sides, hence x -25.
    const std::vector<Case> cases{
        {{8, 6, false}, {}, {0, 0, 100, 100}, {0, 0}, {}},
        {{8, 6, false}, {{30, 10}, {30, 20}}, {0, 0, 100, 100}, {68, 20}, {{0, 5}, {38, 0}}},
        {{8, 6, false}, widths({60, 60, 60}), {0, 0, 100, 100}, {60, 72}, {{0, 0}, {0, 26}, {0, 52}}},
        {{8, 6, true}, widths({40, 40, 40}), {10, 10, 100, 100}, {88, 46}, {{16, 10}, {64, 10}, {40, 36}}},
        {{8, 6, true}, widths({150}), {0, 0, 100, 100}, {150, 20}, {{-25, 0}}},
        {{8, 6, false}, widths({150}), {0, 0, 100, 100}, {150, 20}, {{0, 0}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(c.flow.size(c.sizes, c.bounds.width()), c.size) << "case " << i;
        const auto frames = c.flow.frames(c.sizes, c.bounds);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            EXPECT_EQ(frames[f].topLeft(), c.origins[f]) << "case " << i << " child " << f;
            EXPECT_EQ(frames[f].size(), c.sizes[f]) << "case " << i << " child " << f;
        }
    }
    EXPECT_EQ(FlowArrangement({8, 6, false}).size(widths({40, 40, 40}), FlowArrangement::unbounded), QSizeF(136, 20))
        << "no proposed width: one line";
}

TEST(FlowLayout, PlacesWidgetsInItsWidth) {
    QWidget box;
    auto* flow = new FlowLayout({8, 6, false}, &box);
    for (int i = 0; i < 3; ++i) {
        auto* chip = new QWidget;
        chip->setFixedSize(40, 20);
        flow->addWidget(chip);
    }
    EXPECT_EQ(flow->sizeHint(), QSize(136, 20));
    EXPECT_EQ(flow->minimumSize().width(), 40) << "narrower than one line: the rest wraps";
    EXPECT_EQ(flow->heightForWidth(100), 46);
    // The box is never shown, so the geometry is set by hand. The third chip wraps to y 20 + 6 =
    // 26.
    flow->setGeometry(QRect(0, 0, 100, 46));
    EXPECT_EQ(flow->itemAt(2)->geometry(), QRect(0, 26, 40, 20));
}

} // namespace
} // namespace kadro
