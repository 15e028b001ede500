// The widget bases that follow the pointer: the hover flag, and one drag with the left button.
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"
#include "NorviEditorEngine/Views/Components/HoverTracking.h"
#include "NorviEditorEngine/Views/Components/LeftDragTracking.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvi::editor::viewtests {
namespace {

// Logs each step it is told of, with the drag's distance from the press.
class TrackingProbe final : public HoverTracking<LeftDragTracking<QWidget>> {
public:
    std::vector<std::string> steps;

protected:
    // The flag is already updated when this runs, so the entry tells the new state.
    void hoverChanged() override { steps.push_back(isHovered() ? "hovered" : "left"); }
    void dragBegan(QMouseEvent& event) override { steps.push_back("began " + distance(event)); }
    void dragMoved(QMouseEvent& event) override { steps.push_back("moved " + distance(event)); }
    void dragEnded(QMouseEvent& event) override { steps.push_back("ended " + distance(event)); }
    void dragCancelled() override { steps.push_back("cancelled"); }

private:
    std::string distance(const QMouseEvent& event) const {
        const QPointF d = dragDistance(event);
        return std::to_string(int(d.x())) + "," + std::to_string(int(d.y()));
    }
};

// Sends one mouse event at a global point; whether the widget accepted it.
bool pointerSend(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPointF global) {
    // A move carries its button in the held set and not as the event's own button, as Qt does; a
    // release reports none held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The local point stays at (1, 1), so a distance can come from the global point alone.
    QMouseEvent event(type, QPointF(1, 1), global, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
    // Mouse events start out accepted, so false means the widget ignored this one.
    return event.isAccepted();
}

using PointerSteps = std::vector<std::string>;

// Widgets need an application object before they can be built.
class PointerTracking : public ::testing::Test, public WithApplication {};

TEST_F(PointerTracking, EnterAndLeaveSetTheHoverFlagAndTellTheWidget) {
    TrackingProbe probe;
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&probe, &enter);
    EXPECT_TRUE(probe.isHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&probe, &leave);
    EXPECT_FALSE(probe.isHovered());
    probe.setHovered(false); // no change: the widget's animation is not restarted
    EXPECT_EQ(probe.steps, (PointerSteps{"hovered", "left"}));
}

TEST_F(PointerTracking, OnlyTheLeftButtonDragsAndOnlyItsReleaseEndsTheDrag) {
    TrackingProbe probe;
    EXPECT_FALSE(pointerSend(probe, QEvent::MouseButtonPress, Qt::RightButton, {10, 10})) << "left to the parent";
    // A release with no press before it must not start or end anything.
    pointerSend(probe, QEvent::MouseButtonRelease, Qt::LeftButton, {10, 10});
    EXPECT_FALSE(probe.isDragging());
    EXPECT_TRUE(probe.steps.empty());

    EXPECT_TRUE(pointerSend(probe, QEvent::MouseButtonPress, Qt::LeftButton, {10, 10}));
    EXPECT_TRUE(probe.isDragging());
    pointerSend(probe, QEvent::MouseMove, Qt::LeftButton, {15, 12});
    // This release reports no buttons held, yet the drag goes on: the end is decided by which
    // button was released.
    pointerSend(probe, QEvent::MouseButtonRelease, Qt::RightButton, {18, 12});
    pointerSend(probe, QEvent::MouseButtonRelease, Qt::LeftButton, {20, 7});
    pointerSend(probe, QEvent::MouseMove, Qt::LeftButton, {30, 7});
    EXPECT_FALSE(probe.isDragging());
    // Distances count from the press at (10, 10), not from the previous step, so the end at (20,
    // 7) logs 10,-3. The last move is missing because the drag was over.
    EXPECT_EQ(probe.steps, (PointerSteps{"began 0,0", "moved 5,2", "ended 10,-3"}));
}

TEST_F(PointerTracking, HidingTheWidgetMidDragCancelsItOnce) {
    TrackingProbe probe;
    probe.show();
    probe.hide();
    EXPECT_TRUE(probe.steps.empty()) << "no drag, nothing to cancel";
    probe.show();
    pointerSend(probe, QEvent::MouseButtonPress, Qt::LeftButton, {4, 4});
    // A hidden widget may not get the release, so hiding has to end the drag; otherwise it could
    // still be running at the next show.
    probe.hide();
    // This release and the later hide come after the cancel and must add no step.
    pointerSend(probe, QEvent::MouseButtonRelease, Qt::LeftButton, {9, 4});
    probe.show();
    probe.hide();
    EXPECT_EQ(probe.steps, (PointerSteps{"began 0,0", "cancelled"}));
}

} // namespace
} // namespace norvi::editor::viewtests
