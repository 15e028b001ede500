/*
 * Checks the small controls shared by the panel's screens, through functions that compute a look
 * from a state and through simulated clicks on real widgets. The home button takes its action from
 * a widget above it, so publishing on the screen decides whether it shows. The other buttons are
 * clicked while disabled to prove that nothing runs. Bars and colours are compared as numbers,
 * without reading pixels.
 */
#include "Kadro2PanelUI/Components/Buttons/PanelHomeButton.h"
#include "Kadro2PanelUI/Components/Steps/NextButton.h"
#include "Kadro2PanelUI/Components/Steps/StepBlocksView.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(PanelHomeButton, ShownOnlyWhereAScreenPublishesGoHome) {
    QWidget screen;
    auto* layout = new QHBoxLayout(&screen);
    auto* inner = new QWidget;
    auto* innerLayout = new QHBoxLayout(inner);
    auto* home = new PanelHomeButton;
    innerLayout->addWidget(home);
    layout->addWidget(inner);
    screen.show();
    EXPECT_FALSE(home->isVisible()) << "nobody published the action";
    // A Qt layout treats a hidden widget as empty, so the margins alone are left.
    EXPECT_EQ(inner->sizeHint().width(), innerLayout->contentsMargins().left() + innerLayout->contentsMargins().right())
        << "a hidden home button takes no space";

    int wentHome = 0;
    PanelHomeButton::publishGoHome(screen, [&] { ++wentHome; });
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(home->toolTip(), "Back to the start");
    QTest::mouseClick(home, Qt::LeftButton, {}, home->rect().center());
    EXPECT_EQ(wentHome, 1);

    // An empty function withdraws the action and hides the button again.
    PanelHomeButton::publishGoHome(screen, {});
    EXPECT_FALSE(home->isVisible());
}

TEST(ChromeButton, PlateAndOpacityByState) {
    EXPECT_EQ(ChromeButton::look(true, false).fill, PanelInk::white(0.1));
    EXPECT_EQ(ChromeButton::look(true, true).fill, PanelInk::white(0.16));
    EXPECT_EQ(ChromeButton::look(false, false).fill, PanelInk::white(0.1));
    EXPECT_EQ(ChromeButton::look(false, false).opacity, 0.5);

    ChromeButton button("OK");
    const int label = button.fontMetrics().horizontalAdvance("OK");
    EXPECT_GE(button.sizeHint().height(), 22);
    EXPECT_NEAR(button.sizeHint().width(), label + 18, 1);

    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    button.resize(button.sizeHint());
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_EQ(clicks, 0);
}

TEST(StepBlocks, BarsAndLabel) {
    struct Case {
        int current, total;
        int bars, filled;
        const char* label;
    };
    // A step past the end fills the bars there are but keeps its number in the text: 5 of 3 gives
    // three filled bars and "Step 5 of 3".
    for (const Case& c : std::initializer_list<Case>{
             {0, 3, 3, 0, "Step 0 of 3"}, {2, 4, 4, 2, "Step 2 of 4"}, {5, 3, 3, 3, "Step 5 of 3"}, {0, 0, 0, 0, "Step 0 of 0"}}) {
        const StepBlocks blocks{c.current, c.total};
        int filled = 0;
        for (int bar = 0; bar < blocks.barCount(); ++bar) filled += blocks.isFilled(bar);
        EXPECT_EQ(blocks.barCount(), c.bars) << c.label;
        EXPECT_EQ(filled, c.filled) << c.label;
        StepBlocksView view(blocks);
        EXPECT_EQ(view.accessibleName(), c.label);
        // Four bars need 4 * 26 + 3 * 6 = 122. No bars must give 0, where the plain formula would
        // give -6.
        EXPECT_EQ(view.sizeHint().width(), c.bars ? c.bars * 26 + (c.bars - 1) * 6 : 0);
    }
}

TEST(NextButton, DisabledIsFaintAndInert) {
    int runs = 0;
    NextButton button("Next", false, [&] { ++runs; });
    button.resize(button.sizeHint());
    button.show();
    // Two dimming factors multiply here, giving 0.2.
    EXPECT_DOUBLE_EQ(button.currentLook().opacity, 0.5 * 0.4);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_EQ(runs, 0);
    button.setEnabled(true);
    EXPECT_EQ(button.currentLook().opacity, 1);
    EXPECT_EQ(button.currentLook().fill, PanelInk::accent());
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_EQ(runs, 1);
}

TEST(PanelColors, StoredAndDisplayP3Colours) {
    // The top byte is alpha; 0x33, 0x66 and 0xCC are 51, 102 and 204 of 255, so 0.2, 0.4 and 0.8.
    EXPECT_EQ(PanelColors::kadroARGB(0xFF3366CC), QColor::fromRgbF(0.2f, 0.4f, 0.8f, 1));
    EXPECT_EQ(PanelColors::kadroARGB(0x00FFFFFF), QColor(255, 255, 255, 0));
    EXPECT_EQ(PanelColors::kadroARGB(0xFF000000), QColor(0, 0, 0, 255));
    // Compared as 8-bit values, since QColor's own comparison also sees finer rounding left by the
    // conversion.
    EXPECT_EQ(PanelColors::displayP3(1, 1, 1).rgba(), QColor(Qt::white).rgba());
    const QColor accent = PanelColors::accent();
    EXPECT_EQ(accent.red(), 255);
    EXPECT_NEAR(accent.green(), 94, 1) << "P3's orange is more saturated than sRGB can show: green drops";
    EXPECT_NEAR(accent.blue(), 39, 1);
}

} // namespace
} // namespace kadro
