// The step bar's blocks stay centred while the buttons leave room, and stand just before the buttons
// where a narrow bar would put them under them.
#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Steps/StepBar.h"
#include "Kadro2PanelUI/Components/Steps/StepBlocksView.h"

#include <QHBoxLayout>

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(StepBar, BlocksStayClearOfTheButtons) {
    for (const int width : {1200, 440, 300}) {
        StepBar bar(StepBlocks{1, 3}, QMargins(30, 0, 30, 0), Qt::white);
        bar.buttons()->addStretch(1);
        auto* back = new ChromeButton("Back", &bar);
        auto* next = new ChromeButton("Next", &bar);
        bar.buttons()->addWidget(back);
        bar.buttons()->addWidget(next);
        bar.resize(width, 64);
        bar.show();
        bar.buttons()->activate();
        bar.resize(width + 1, 64); // a second resize, with the buttons laid out
        const QRect steps = bar.steps()->geometry();
        if (width == 1200) EXPECT_NEAR(steps.center().x(), bar.width() / 2, 1) << width;
        if (back->x() - bar.buttons()->spacing() >= 30 + steps.width())
            EXPECT_LE(steps.right(), back->x() - bar.buttons()->spacing()) << width;
        EXPECT_GE(steps.left(), 30) << width;
    }
}

} // namespace
} // namespace kadro
