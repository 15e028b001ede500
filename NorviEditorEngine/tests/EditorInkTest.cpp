/*
 * Checks the ink colours, the frames that controls report, and the link cursor. The palette tests
 * compute contrast back from the adjusted colour instead of listing expected bytes, except where
 * the rule fixes the result. The frame tests build a small widget tree, let controls report under
 * a name, and read the merged rectangles either directly or through an observer. The observer
 * answers only once events have been processed, so each step there is followed by a turn of the
 * event loop.
 */
#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/ControlBar/EditorControlFrames.h"
#include "NorviEditorEngine/Views/ControlBar/EditorControlFramesObserver.h"
#include "NorviEditorEngine/Views/Ink/LinkCursor.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace norvi::editor {
namespace {

using Target = EditorInk::ContrastTarget;

// Splits a colour into red, green and blue and ignores the top byte: 0x336699 gives 51, 102, 153.
std::array<int, 3> channelBytes(std::uint32_t c) {
    return {int(c >> 16 & 0xff), int(c >> 8 & 0xff), int(c & 0xff)};
}

TEST(EditorInkPalette, LegibleAndContrastFollowTheSurface) {
    struct Case {
        std::uint32_t in;
        bool dark;
        double target;
        std::optional<std::uint32_t> out; // exact result where the rule fixes it
        const char* why;
    };
    // Contrast runs from 1 to 21, so a target of 22 can never be met and the result falls back to
    // the extreme for that surface.
    const Case cases[] = {
        {0xAB336699, true, 1.0, 0xAB336699, "a target of 1 changes nothing, top byte included"},
        {0xFFFFFF, true, Target::text, 0xFFFFFF, "white already meets on dark"},
        {0x000000, false, Target::text, 0x000000, "black already meets on light"},
        {0x808080, false, 22, 0x000000, "above 21 on light: black"},
        {0x808080, true, 22, 0xFFFFFF, "above 21 on dark: white"},
    };
    for (const Case& c : cases) {
        const auto got = EditorInk::legible(c.in, c.dark, c.target);
        if (c.out) {
            EXPECT_EQ(got, *c.out) << c.why;
        }
    }
    // The light surface counts as white, so white on it has a ratio of 1. Black gives the maximum,
    // (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_DOUBLE_EQ(EditorInk::contrast(0xFFFFFF, false), 1.0);
    EXPECT_NEAR(EditorInk::contrast(0x000000, false), 21.0, 1e-9);

    // Black on dark skips brightening: a neutral grey, lighter for text than for graphics.
    const auto text = channelBytes(EditorInk::legible(0x000000, true, Target::text));
    const auto graphic = channelBytes(EditorInk::legible(0x000000, true, Target::graphic));
    EXPECT_EQ(text[0], text[1]);
    EXPECT_EQ(text[1], text[2]);
    EXPECT_EQ(graphic[0], graphic[2]);
    EXPECT_GT(text[0], graphic[0]);
    EXPECT_NEAR(EditorInk::contrast(EditorInk::legible(0x000000, true, Target::text), true), Target::text,
                0.05)
        << "met before the rounding to bytes";

    // On light a failing colour keeps its hue and a stricter target is darker.
    const std::uint32_t yellow = 0xE8C840;
    const auto soft = channelBytes(EditorInk::legible(yellow, false, Target::graphic));
    const auto strict = channelBytes(EditorInk::legible(yellow, false, Target::text));
    // Keeping the hue means keeping the ratios between channels: green to red is 200 / 232, about
    // 0.86, and blue to red 64 / 232, about 0.28. The tolerance covers rounding to whole bytes.
    EXPECT_NEAR(double(soft[1]) / soft[0], double(0xC8) / 0xE8, 0.02);
    EXPECT_NEAR(double(soft[2]) / soft[0], double(0x40) / 0xE8, 0.02);
    EXPECT_LT(strict[0], soft[0]);
    EXPECT_NEAR(EditorInk::contrast(EditorInk::legible(yellow, false, Target::text), false), Target::text,
                0.05);

    // On dark a failing colour is first scaled up until its largest channel is 1.
    const auto navy = channelBytes(EditorInk::legible(0x101040, true, Target::graphic));
    // In 0x101040 blue is the largest channel, so scaling takes 64 to 255 and 16 to about 64. Red
    // and green start equal and must stay equal, with blue still above them.
    EXPECT_EQ(navy[0], navy[1]);
    EXPECT_LT(navy[0], navy[2]);
    EXPECT_NEAR(EditorInk::contrast(EditorInk::legible(0x101040, true, Target::graphic), true),
                Target::graphic, 0.05);
}

TEST(EditorInkPalette, HexRoundTripsAndFixedColours) {
    // The last value has a byte above the red one, which is dropped: 0xFF00FF10 comes back as
    // 0x00FF10.
    for (std::uint32_t hex : {0x000000u, 0x123456u, 0xFFFFFFu, 0x7F0080u, 0xFF00FF10u})
        EXPECT_EQ(hexOf(colorFromHex(hex, 1.0)), hex & 0xFFFFFF);
    const QColor half = colorFromHex(0x336699, 0.5);
    EXPECT_NEAR(half.alphaF(), 0.5, 1e-4);
    EXPECT_EQ(hexOf(half), 0x336699u) << "alpha is dropped";
    // An invalid colour has no hex value, which is kept apart from black.
    EXPECT_FALSE(hexOf(QColor()).has_value());

    const QColor beat = EditorInk::grid(EditorInk::GridRung::beat, true);
    EXPECT_EQ(beat.rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NEAR(beat.alphaF(), 0.055, 1e-4);
    const QColor band = EditorInk::laneBand(false);
    EXPECT_EQ(band.rgb() & 0xFFFFFF, 0x000000u);
    EXPECT_NEAR(band.alphaF(), 0.02, 1e-4);
    EXPECT_EQ(hexOf(EditorInk::playhead()), 0xFF453Bu);
    EXPECT_EQ(hexOf(EditorInk::surface(true)), 0x1E1E1Fu);
}

// A window with a bar at (10, 20) holding a control at (5, 5) 50 x 30 and one reporting the empty name.
struct ReportingBar {
    // Members are initialised in order of declaration, and a QWidget needs a running application.
    // This one therefore has to stay above the window; the comma expression makes the call and
    // yields true.
    bool application = (viewtests::viewApplication(), true);
    QWidget window;
    // The window owns the bar and the bar its controls. A test may delete a control early, since a
    // deleted widget leaves its parent.
    QWidget* bar = new QWidget(&window);
    QWidget* lcd = new QWidget(bar);
    QWidget* silent = new QWidget(bar);
    ReportingBar() {
        window.resize(400, 300);
        bar->setGeometry(10, 20, 300, 40);
        lcd->setGeometry(5, 5, 50, 30);
        reportEditorControlFrame(*silent, "");
    }
};

// Positions add up along the parents: (5, 5) inside a bar at (10, 20) is reported as (15, 25).
TEST(EditorControlFrames, MergedByNameBelowTheAncestor) {
    ReportingBar f;
    auto& window = f.window;
    auto *bar = f.bar, *lcd = f.lcd;
    EXPECT_TRUE(EditorControlFramesKey::collect(window).empty()) << "nothing reports yet";

    reportEditorControlFrame(*lcd, EditorControlFrameName::lcd);
    auto frames = EditorControlFramesKey::collect(window);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames.at("lcd"), QRectF(15, 25, 50, 30));

    auto* second = new QWidget(bar);
    second->setGeometry(100, 0, 20, 10);
    reportEditorControlFrame(*second, EditorControlFrameName::lcd);
    EXPECT_EQ(EditorControlFramesKey::collect(window).at("lcd"), QRectF(110, 20, 20, 10))
        << "the later one wins";

    // No new report is made after the move; collecting reads the geometry as it is at that moment.
    second->move(120, 4);
    EXPECT_EQ(EditorControlFramesKey::collect(window).at("lcd"), QRectF(130, 24, 20, 10));
    // With the later reporter gone, the earlier one under the same name shows through again.
    delete second;
    EXPECT_EQ(EditorControlFramesKey::collect(window).at("lcd"), QRectF(15, 25, 50, 30))
        << "removal drops it";
    delete lcd;
    EXPECT_TRUE(EditorControlFramesKey::collect(window).empty());
}

TEST(EditorControlFrames, ObserverTellsEachChangeOncePerTurn) {
    ReportingBar f;
    auto& window = f.window;
    auto *bar = f.bar, *lcd = f.lcd, *silent = f.silent;
    std::vector<EditorControlFramesKey::Value> told;
    // The callback writes to told, which is declared first and so outlives the observer.
    EditorControlFramesObserver observer(window, [&](const auto& frames) { told.push_back(frames); });
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(told.empty()) << "showing without reporting controls changes nothing";

    reportEditorControlFrame(*lcd, EditorControlFrameName::lcd);
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.back().at("lcd"), QRectF(15, 25, 50, 30));

    silent->move(60, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 1u) << "a silent control's move is not a change";

    // Three changes in one turn, one of them to the parent, must lead to a single call carrying
    // the final state. With the bar at (0, 0) the frame is the control's own geometry.
    lcd->move(6, 5);
    lcd->resize(40, 30);
    bar->move(0, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 2u) << "one call for the turn";
    EXPECT_EQ(told.back().at("lcd"), QRectF(6, 5, 40, 30));

    // This control did not exist when the observer was made, so it tests that new children are
    // picked up.
    auto* volume = new QWidget(bar);
    volume->setGeometry(100, 0, 20, 10);
    reportEditorControlFrame(*volume, EditorControlFrameName::trackHeaderVolume);
    volume->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 3u) << "a control added later";
    EXPECT_EQ(told.back().size(), 2u);
    volume->move(110, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 4u) << "and watched from then on";
    EXPECT_EQ(told.back().at("trackHeaderVolume"), QRectF(110, 0, 20, 10));

    delete lcd;
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 5u);
    EXPECT_EQ(told.back().count("lcd"), 0u) << "removal drops it";
    EXPECT_EQ(observer.frames(), told.back());
}

TEST(EditorControlFrames, LinkCursorOnlyWhenEnabled) {
    viewtests::viewApplication();
    QWidget button, plain;
    plain.setCursor(Qt::IBeamCursor);
    linkCursor(button);
    linkCursor(plain, false);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(plain.cursor().shape(), Qt::IBeamCursor) << "disabled: untouched";
}

} // namespace
} // namespace norvi::editor
