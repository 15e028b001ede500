/*
 * Exercises a three-tab switch through its model and its widget together. Mouse clicks on the tabs
 * travel through the model into a bound QString, while hovering is set straight on the model and
 * read back as plate and label states. Animations are moved to chosen times by hand, so the checks
 * on the pill and the hover plate don't depend on how fast the test runs. The event loop has to be
 * pumped after a click or a hover change before the view is inspected.
 */
#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitchTab.h"
#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitchView.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <gtest/gtest.h>

namespace kadro {
namespace {

struct SwitchFixture {
    // The model's binding writes into this string, so it is declared first: members are destroyed
    // in reverse order, the view before the model and the model before the string.
    QString selection;
    std::unique_ptr<ModeSwitch> model;
    std::unique_ptr<ModeSwitchView> view;

    explicit SwitchFixture(QString selected, bool fillsWidth = false) : selection(std::move(selected)) {
        model = ModeSwitch::over<QString>({"Consolidated", "Preserved", "Stacked"}, [](const QString& s) { return s; },
                                          Binding<QString>::to(selection), fillsWidth);
        view = std::make_unique<ModeSwitchView>(*model);
        view->resize(view->sizeHint());
        QCursor::setPos(5000, 5000); // the pointer over no tab until a test moves it
        view->show();
    }

    void click(int tab) {
        QTest::mouseClick(view->tabs()[std::size_t(tab)], Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST(ModeSwitch, PressingTheChosenTabChangesNothing) {
    SwitchFixture f("Preserved");
    f.click(1);
    EXPECT_EQ(f.selection, "Preserved");
    EXPECT_EQ(f.view->animation().state(), QAbstractAnimation::Stopped);
    EXPECT_TRUE(f.view->tabs()[1]->isChecked()) << "the chosen tab stays selected for assistive tools";
    EXPECT_FALSE(f.view->tabs()[0]->isChecked());
}

TEST(ModeSwitch, PillSlidesOrJumpsUnderReduceMotion) {
    for (bool reduce : {false, true}) {
        // The setting reaches beyond one fixture, so it is set before the click that would start
        // the slide and put back to false at the end for the tests that follow.
        norvi::editor::ReduceMotion::set(reduce);
        SwitchFixture f("Consolidated");
        // Copied before the click, as the old position to compare the start of the slide with.
        const QRectF first = *f.view->pillRect();
        f.click(2);
        EXPECT_EQ(f.selection, "Stacked");
        if (reduce) {
            EXPECT_EQ(*f.view->pillRect(), f.view->tabRect(2));
        } else {
            EXPECT_EQ(f.view->animation().state(), QAbstractAnimation::Running);
            // Some time may have passed while click() pumped events, so the animation is wound
            // back to its start before the pill is measured.
            f.view->animation().setCurrentTime(0);
            EXPECT_EQ(*f.view->pillRect(), first) << "the pill starts at the old tab";
            f.view->animation().setCurrentTime(f.view->animation().duration());
            EXPECT_EQ(*f.view->pillRect(), f.view->tabRect(2));
        }
    }
    norvi::editor::ReduceMotion::set(false);
}

TEST(ModeSwitch, HoverAndColoursByTab) {
    SwitchFixture f("Consolidated");
    f.model->setHovered(0);
    EXPECT_EQ(f.model->backing(0), ModeSwitch::Backing::pill) << "hovering the active tab shows nothing new";
    f.model->setHovered(1);
    EXPECT_EQ(f.model->backing(1), ModeSwitch::Backing::hover);
    EXPECT_TRUE(f.model->usesLabelColour(1));
    EXPECT_FALSE(f.model->usesLabelColour(2));
    EXPECT_EQ(f.model->backing(2), ModeSwitch::Backing::none);
}

TEST(ModeSwitch, HoverPlateFadesOnTheMicroFeedbackEase) {
    SwitchFixture f("Consolidated");
    f.model->setHovered(1);
    QApplication::processEvents();
    EXPECT_EQ(f.view->hoverAnimation().duration(), 120);
    f.view->hoverAnimation().setCurrentTime(0);
    EXPECT_EQ(f.view->hoverLevel(1), 0);
    // A level of 1 is the full plate and 0 none; the same animation runs the fade out once the
    // hover is cleared.
    f.view->hoverAnimation().setCurrentTime(120);
    EXPECT_EQ(f.view->hoverLevel(1), 1);
    f.model->setHovered(std::nullopt);
    QApplication::processEvents();
    f.view->hoverAnimation().setCurrentTime(120);
    EXPECT_EQ(f.view->hoverLevel(1), 0);
}

TEST(ModeSwitch, SelectionMatchingNoItemShowsNoPill) {
    SwitchFixture f("Other");
    EXPECT_EQ(f.model->activeTab(), std::nullopt);
    EXPECT_EQ(f.view->pillRect(), std::nullopt);
    for (int tab = 0; tab < 3; ++tab) EXPECT_FALSE(f.model->usesLabelColour(tab));
}

TEST(ModeSwitch, WidthFitsTheTabsOrSharesTheOfferedWidth) {
    SwitchFixture fitted("Consolidated");
    double tabs = 0;
    for (int tab = 0; tab < 3; ++tab) tabs += fitted.view->tabRect(tab).width();
    // The switch is 8 wider than its tabs together.
    EXPECT_EQ(fitted.view->width(), tabs + 8);

    SwitchFixture filling("Consolidated", true);
    filling.view->resize(608, filling.view->height());
    // The same 8 comes off the offered width before it is shared: (608 - 8) / 3 = 200.
    for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(filling.view->tabRect(tab).width(), 200);
}

} // namespace
} // namespace kadro
