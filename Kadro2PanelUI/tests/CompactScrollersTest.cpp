/*
 * Checks that a CompactScrollers probe placed in a scroll area's content swaps the area's own bars
 * for overlay bars tied to them in both directions. One test gives the probe no area to find; the
 * other scrolls the content and then the overlay, and applies the probe's work again.
 */
#include "Kadro2PanelUI/Components/Scrolling/CompactScrollers.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kadro {
namespace {

// Picks the overlays out by object name, which tells them from the scroll area's own bars.
std::vector<QScrollBar*> overlayBars(QScrollArea& area) {
    std::vector<QScrollBar*> out;
    for (auto* bar : area.findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->objectName() == "kadro.compactScroller") out.push_back(bar);
    return out;
}

TEST(CompactScrollers, AProbeOutsideAScrollAreaChangesNothing) {
    QWidget plain;
    auto* probe = new CompactScrollers(&plain);
    plain.show();
    EXPECT_EQ(probe->scrollArea(), nullptr);
    // With no area found, applying must simply do nothing.
    probe->apply();
}

TEST(CompactScrollers, OverlayBarsMirrorTheAreaAndHideWhenIdle) {
    QScrollArea area;
    auto* content = new QWidget;
    content->setFixedSize(200, 1000);
    new CompactScrollers(content);
    area.setWidget(content);
    area.resize(220, 200);
    area.show();
    QApplication::processEvents();

    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "the area's own bars take no room";
    EXPECT_EQ(area.viewport()->width(), 220 - 2 * area.frameWidth());
    const auto bars = overlayBars(area);
    ASSERT_EQ(bars.size(), 2u);
    // The order of the two bars is not assumed; the orientation decides.
    QScrollBar* vertical = bars[0]->orientation() == Qt::Vertical ? bars[0] : bars[1];
    EXPECT_FALSE(vertical->isVisible()) << "hidden until the content scrolls";

    area.verticalScrollBar()->setValue(300);
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_EQ(vertical->value(), 300);
    EXPECT_EQ(vertical->width(), CompactScrollers::miniThickness);
    vertical->setValue(100);
    EXPECT_EQ(area.verticalScrollBar()->value(), 100) << "dragging the overlay scrolls the content";

    // Applying again (a style change) keeps one overlay per direction.
    CompactScrollers::apply(area);
    EXPECT_EQ(overlayBars(area).size(), 2u);
}

} // namespace
} // namespace kadro
