// Rules filled in bands or through a stretched strip leave the pixels plain fills leave, under the
// painter's translations, scales and clips; where they cannot, they fall back to plain fills.
#include "NorviEditorEngine/Views/Ink/RuleFill.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <optional>

namespace norvi::editor {
namespace {

// The painter is translated first and then scaled, so dx and dy are in image pixels while the
// coordinates drawn later are multiplied by the scale.
struct RulePainterSetup {
    const char* name;
    double dx, dy, scale;
    bool antialiased;
    int tolerance; // a scaled, antialiased strip rounds its partial columns once more
};

// The shift of 3.3 puts rules on partial columns, while the vertical shifts are whole, so whether
// a rule starts on a whole row depends on its top alone.
const RulePainterSetup rulePainterSetups[] = {{"plain", 0, 0, 1, false, 0},
                                              {"antialiased", 0, 0, 1, true, 0},
                                              {"translated", 3.3, 7, 1, true, 0},
                                              {"scaled", 1, 2, 2, false, 0},
                                              {"scaled antialiased", 1, 2, 2, true, 2}};

// Translucent rules 9.37 apart, so that they start at many different fractions of a pixel, from
// -0.5 (cut by the left edge) to 552.33. Widths cycle through 1, 1.5 and 2 and alphas through 60,
// 100 and 140. The list is not sorted by x, as 100.2 comes last.
std::vector<Rule> sampleRules() {
    std::vector<Rule> out;
    for (int i = 0; i < 60; ++i)
        out.push_back({i * 9.37 - 0.5, 1 + (i % 3) * 0.5, QColor(232, 200, 64, 60 + i % 3 * 40)});
    out.push_back({100.2, 1, QColor(255, 0, 0, 128)}); // over another: the order holds
    return out;
}

// Runs `draw` on a fresh opaque background under the setup's transform. The clip is read in the
// transformed coordinates. The default one always covers 600 by 380 pixels, e.g. 300 by 190 points
// at scale 2, which leaves an unclipped-out margin to compare as well.
QImage paintedWithRules(const RulePainterSetup& setup, const std::function<void(QPainter&)>& draw,
                        std::optional<QRectF> clip = std::nullopt) {
    QImage image(640, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(20, 30, 40));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, setup.antialiased);
    painter.translate(setup.dx, setup.dy);
    painter.scale(setup.scale, setup.scale);
    painter.setClipRect(clip.value_or(QRectF(0, 0, 600 / setup.scale, 380 / setup.scale)));
    draw(painter);
    return image;
}

// Returns the worst deviation of red, green or blue, so a test can allow for rounding by size
// instead of counting pixels. It walks the size of `a`; both images must be equally large, as
// those from paintedWithRules are.
int largestChannelDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                                std::abs(qBlue(u) - qBlue(v))});
        }
    return largest;
}

TEST(RuleFill, RulesAndBandsLeaveThePixelsOfPlainFills) {
    for (const RulePainterSetup& setup : rulePainterSetups) {
        for (const double top : {30.0, 30.25}) { // whole rows take the strip, a partial one the bands
            // The height is 300 image pixels in every setup: at scale 2 it is 150 points, from 30
            // to 180. The rules so end inside the clip.
            const double bottom = top + 300 / setup.scale;
            const QImage expected = paintedWithRules(setup, [&](QPainter& p) {
                for (const Rule& rule : sampleRules())
                    p.fillRect(QRectF(rule.x, top, rule.width, bottom - top), rule.color);
            });
            const QImage strip =
                paintedWithRules(setup, [&](QPainter& p) { fillRules(p, top, bottom, sampleRules()); });
            // The strip may be off by the setup's tolerance, which is 0 except for the scaled,
            // antialiased one. The bands below must match exactly in all setups.
            EXPECT_LE(largestChannelDifference(expected, strip), setup.tolerance)
                << setup.name << " from " << top;
            const QImage bands = paintedWithRules(setup, [&](QPainter& p) {
                for (const Rule& rule : sampleRules())
                    fillRule(p, QRectF(rule.x, top, rule.width, bottom - top), rule.color);
            });
            EXPECT_EQ(largestChannelDifference(expected, bands), 0) << setup.name << " from " << top;
        }
    }
}

// A strip that scrolled in, a clip at a partial point, and one beside every rule.
TEST(RuleFill, ANarrowClipGetsThePixelsOfPlainFills) {
    for (const RulePainterSetup& setup : rulePainterSetups) {
        // The first clip holds the end of the rule at 100.2 and the start of the one at 102.57 (11
        // * 9.37 - 0.5). The second cuts through the rules at 46.35 and 55.72. The third starts at
        // 380, below the rules' end at 330, so the background must stay untouched.
        for (const QRectF clip :
             {QRectF(101, 0, 2, 400), QRectF(47.5, 40.25, 9, 20), QRectF(0, 380, 600, 10)}) {
            const auto rules = [](QPainter& p) {
                for (const Rule& rule : sampleRules())
                    p.fillRect(QRectF(rule.x, 30, rule.width, 300), rule.color);
            };
            const QImage expected = paintedWithRules(setup, rules, clip);
            const QImage strip = paintedWithRules(
                setup, [](QPainter& p) { fillRules(p, 30, 330, sampleRules()); }, clip);
            EXPECT_LE(largestChannelDifference(expected, strip), setup.tolerance)
                << setup.name << " in " << clip.x();
        }
    }
}

// Rules far apart are drawn span by span, leaving the pixels between them; a painter that does not
// composite over the target gets plain fills, which touch nothing between the rules either.
TEST(RuleFill, SparseRulesAndOtherCompositionModesLeaveThePixelsBetweenThem) {
    // The gaps, 278.5 points after the first rule for example, are far wider than the rules. Three
    // of them start at partial columns, so their edges are blended.
    const std::vector<Rule> sparse{{20.5, 1, QColor(232, 200, 64, 90)},
                                   {300, 2, QColor(40, 200, 240, 120)},
                                   {340.5, 1, QColor(255, 0, 0, 128)},
                                   {590.25, 1, QColor(255, 255, 255, 200)}};
    // Source replaces the target, alpha included. A strip with clear pixels between its rules
    // would wipe out the background there, where SourceOver would leave it.
    for (const auto mode : {QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_Source}) {
        const auto painted = [&](const std::function<void(QPainter&)>& draw) {
            // Takes the antialiased setup without shift or scale, so that the fractions in the
            // rules' positions have an effect.
            return paintedWithRules(rulePainterSetups[1], [&](QPainter& p) {
                p.setCompositionMode(mode);
                draw(p);
            });
        };
        const QImage expected = painted([&](QPainter& p) {
            for (const Rule& rule : sparse)
                p.fillRect(QRectF(rule.x, 30, rule.width, 300), rule.color);
        });
        EXPECT_EQ(
            largestChannelDifference(expected, painted([&](QPainter& p) { fillRules(p, 30, 330, sparse); })),
            0)
            << "composition mode " << int(mode);
    }
}

// Covers an empty list, a bottom equal to the top and a bottom above the top. QImage's == is
// exact, so one touched pixel would fail.
TEST(RuleFill, NothingIsFilledWithoutRulesOrHeight) {
    const RulePainterSetup& setup = rulePainterSetups[0];
    const QImage blank = paintedWithRules(setup, [](QPainter&) {});
    EXPECT_EQ(paintedWithRules(setup, [](QPainter& p) { fillRules(p, 10, 100, {}); }), blank);
    EXPECT_EQ(paintedWithRules(setup, [](QPainter& p) { fillRules(p, 100, 100, sampleRules()); }), blank);
    EXPECT_EQ(paintedWithRules(setup, [](QPainter& p) { fillRules(p, 100, 10, sampleRules()); }), blank);
}

} // namespace
} // namespace norvi::editor
