// The marker overlay over the screen's real timeline: boundary chips (hidden ones keeping their hits,
// no divider at 0, 152-point hits, the palette in turn), comment flags, popups placed and swapped and
// closed 0.12 s after the pointer leaves on a manual clock, and a swallowed press seeking on release.
#include "Kadro2PanelUI/Views/Visualizer/Overlays/MarkerLayer.h"
#include "Kadro2PanelUI/Views/Visualizer/Overlays/TimelineInteractionLayer.h"
#include "Kadro2PanelUI/tests/VisualizerScreenFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace kadro::testing;

Marker boundaryMarker(const std::string& name, std::int64_t samples) {
    return {name, samples, Marker::Kind{"BoundaryMarker"}};
}

class MarkerLayerTest : public ScreenViewTest {
protected:
    void SetUp() override {
        ScreenViewTest::SetUp();
        show(lanesProject(3));
        makeView();
        layer = std::make_unique<MarkerLayer>(popupClock, &view->timelineArea());
        layer->setGeometry(view->timelineArea().rect());
        layer->show();
        layer->raise();
        pump();
    }
    void TearDown() override {
        layer.reset();
        ScreenViewTest::TearDown();
    }
    void markers(std::vector<Marker> list, bool comments = false) {
        MarkerLayer::Inputs in;
        in.pointsPerSecond = 50;
        in.laneHeight = view->model().laneHeight();
        in.showsComments = comments;
        layer->update(list, in, [this](double seconds) { seeks.push_back(seconds); });
        ASSERT_TRUE(layer->geometry());
        // The lanes scrolled to their start, so marker x is the position at 50 points a second.
        view->interactionLayer().layoutView()->lanesHost().setOrigin({0, 0});
        pump();
    }
    // The screen point of a point in marker coordinates.
    QPoint global(QPointF marker) const {
        const auto g = *layer->geometry();
        return layer->mapToGlobal(QPointF(g.visibleRect.left() + marker.x(), g.visibleRect.top() - g.rulerHeight + marker.y()))
            .toPoint();
    }
    bool send(QEvent::Type type, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
        QWidget* target = view->childAt(view->mapFromGlobal(at));
        EXPECT_NE(target, nullptr);
        if (!target) return false;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(target->mapFromGlobal(at)), QPointF(at), button, held, Qt::NoModifier);
        const bool delivered = !layerSwallows(target, event);
        settle();
        return delivered;
    }
    // True when the overlay kept the event from the view under the pointer.
    bool layerSwallows(QWidget* target, QMouseEvent& event) {
        struct Reached final : QObject {
            bool reached = false;
            bool eventFilter(QObject*, QEvent* e) override {
                reached = reached || e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
                          e->type() == QEvent::MouseMove;
                return false;
            }
        } spy;
        target->installEventFilter(&spy);
        QApplication::sendEvent(target, &event);
        target->removeEventFilter(&spy);
        return !spy.reached;
    }

    std::shared_ptr<ManualClock> popupClock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    std::unique_ptr<MarkerLayer> layer;
    std::vector<double> seeks;
};

TEST_F(MarkerLayerTest, BoundariesTakeChipsWhereTheyFitAndTheirHitsEverywhere) {
    std::vector<Marker> list = {boundaryMarker("Reel one", 0), boundaryMarker("Reel two is long", 48000 / 2)};
    for (int i = 2; i < 7; ++i) list.push_back(boundaryMarker("R" + std::to_string(i), 48000 * 2 * i));
    markers(list);
    const auto marks = layer->boundaryMarks(*layer->geometry());
    ASSERT_EQ(marks.size(), 7u);
    EXPECT_FALSE(marks[0].showsDivider);
    EXPECT_TRUE(marks[1].showsDivider);
    ASSERT_TRUE(marks[0].chip);
    EXPECT_FALSE(marks[1].chip); // 25 points on: left of the first chip's end
    EXPECT_EQ(marks[1].textWidth, 0);
    EXPECT_EQ(marks[1].hitRect, QRectF(25 + 4, 3, 152, 14));
    EXPECT_EQ(marks[0].chip->width(), marks[0].textWidth + 12);
    for (std::size_t i = 0; i < marks.size(); ++i)
        EXPECT_EQ(marks[i].colorARGB, TimelineMarkerLayout::boundaryPalette[i % 6]) << i;

    // A press over the first chip's right part belongs to the later, chipless boundary.
    EXPECT_FALSE(send(QEvent::MouseButtonPress, global({40, 8}), Qt::LeftButton));
    ASSERT_TRUE(layer->pressedBoundary());
    EXPECT_EQ(layer->pressedBoundary()->comment, "Reel two is long");
    EXPECT_FALSE(send(QEvent::MouseMove, global({300, 200}), Qt::LeftButton));
    EXPECT_FALSE(send(QEvent::MouseButtonRelease, global({300, 200})));
    EXPECT_EQ(seeks, std::vector<double>{0.5});
    EXPECT_TRUE(send(QEvent::MouseButtonPress, global({40, 18}), Qt::LeftButton)); // below the chip row
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, global({40, 18})));
    markers({boundaryMarker("Alone", 0)});
    EXPECT_FALSE(send(QEvent::MouseButtonPress, global({4 + 151, 8}), Qt::LeftButton)); // 152 points of hits
    EXPECT_FALSE(send(QEvent::MouseButtonRelease, global({4 + 151, 8})));
    EXPECT_TRUE(send(QEvent::MouseButtonPress, global({4 + 153, 8}), Qt::LeftButton));
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, global({4 + 153, 8})));
    EXPECT_EQ(seeks, (std::vector<double>{0.5, 0}));
}

TEST_F(MarkerLayerTest, PopupsSwapAtOnceAndCloseAfterADelay) {
    markers({boundaryMarker("First", 0), boundaryMarker("Second", 48000 * 8), {"A note", 48000 * 4, Marker::Kind{"DescriptiveMarker"}}},
            true);
    send(QEvent::MouseMove, global({10, 8}));
    ASSERT_TRUE(layer->hovered());
    EXPECT_EQ(layer->hovered()->tooltip.title, "First");
    EXPECT_EQ(layer->hovered()->tooltip.detail, "Start 00:00:00:00");
    EXPECT_EQ(layer->hovered()->anchor.y() - (layer->geometry()->visibleRect.top() - 40), 3 + 14 + 4);
    send(QEvent::MouseMove, global({400 + 10, 8}));
    EXPECT_EQ(layer->hovered()->tooltip.title, "Second");
    send(QEvent::MouseMove, global({200, 35})); // the comment's flag: 6 either side, 20 above the ruler's foot
    ASSERT_TRUE(layer->hovered());
    EXPECT_EQ(layer->hovered()->tooltip.style, MarkerTooltip::Style::comment);
    EXPECT_EQ(layer->hovered()->width, 220);
    send(QEvent::MouseMove, global({200 + 30, 35})); // over its label: nothing
    EXPECT_TRUE(layer->isHoverClosePending());
    EXPECT_TRUE(layer->hovered());
    popupClock->advance(std::chrono::milliseconds(100));
    settle();
    EXPECT_TRUE(layer->hovered());
    popupClock->advance(std::chrono::milliseconds(30));
    drive([&] { return !layer->hovered(); });
    EXPECT_FALSE(layer->isHoverClosePending());
}

TEST_F(MarkerLayerTest, PopupsNearTheRightEdgeMoveLeftAndHiddenCommentsTakeNoHover) {
    const double width = layer->geometry()->visibleWidth;
    markers({boundaryMarker(std::string(100, 'W'), std::int64_t((width - 20) / 50 * 48000)),
             {"quiet", 48000 * 2, Marker::Kind{"DescriptiveMarker"}}});
    EXPECT_TRUE(layer->commentMarks(*layer->geometry()).empty());
    send(QEvent::MouseMove, global({width - 20 + 6, 8}));
    ASSERT_TRUE(layer->hovered());
    EXPECT_EQ(layer->hovered()->width, 260);
    EXPECT_EQ(layer->hovered()->anchor.x(), layer->rect().right() + 1 - 260 - 4);
    EXPECT_EQ(layer->boundaryMarks(*layer->geometry())[0].chip->width(), 152);
    send(QEvent::MouseMove, global({100, 35}));
    EXPECT_TRUE(layer->isHoverClosePending());
    markers({boundaryMarker("Other", 0)}); // new inputs close at once
    EXPECT_FALSE(layer->hovered());
}

// The labels' column holds its widest label: a value never covers "Timecode" in a font wider than the
// 70 points the column takes where its labels fit.
TEST(MarkerLayerPopupLabels, TheLabelColumnHoldsItsWidestLabel) {
    MarkerTooltip tip;
    tip.rows = {{"Type", "Descriptive Marker"}};
    EXPECT_EQ(MarkerLayer::popupLabelColumn(tip), 70.0);
    const auto wide = std::string(24, 'W');
    tip.rows.push_back({wide, "1"});
    const double needed = MarkerLayer::measure(QString::fromStdString(wide), MarkerLayer::popupBodyFont(), 0);
    EXPECT_GT(needed, 70.0);
    EXPECT_GE(MarkerLayer::popupLabelColumn(tip), needed + 8);
}

} // namespace
} // namespace kadro
