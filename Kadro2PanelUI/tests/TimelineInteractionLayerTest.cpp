// The interaction overlay over the screen's real timeline: presses, double and command presses routed
// through the interaction model (swallowed or passed, as a filter on the receiving view sees it), the
// grabber's drop hint, the trim guard, the header menu, keys after the window's shortcuts and while
// typing, and the fader row's half-point tolerance.
#include "Kadro2PanelUI/Views/Visualizer/Overlays/TimelineInteractionLayer.h"
#include "Kadro2PanelUI/tests/VisualizerScreenFixtures.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"

#include <QAction>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace kadro::testing;
using InteractionTool = TimelineInteraction::Tool;

// Counts the mouse and key events that reach the watched view.
class ReachSpy final : public QObject {
public:
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyPress: ++seen; break;
        default: break;
        }
        return false;
    }
};

class InteractionLayerTest : public ScreenViewTest {
protected:
    void SetUp() override {
        ScreenViewTest::SetUp();
        ProjectSketch sketch;
        sketch.project.durationSamples = 48000 * 60;
        const auto file = tone("clip.wav", 4);
        for (int i = 0; i < 3; ++i) {
            const auto track = sketch.track("DX " + std::to_string(i), ClipCategory::speech);
            playing(sketch, track, file, 48000, 96000); // 1 s ... 3 s
            if (i == 0) playing(sketch, track, file, 48000 * 5, 48000 * 3); // 5 s ... 8 s
        }
        show(sketch.project);
        auto& v = makeView(nullptr, callbacks());
        v.model().setPointsPerSecond(50);
        pump();
        QApplication::setActiveWindow(view.get());
        pump();
        ASSERT_EQ(bridgeEngine->tracks().size(), 3u);
        ASSERT_TRUE(v.interactionLayer().layoutView());
    }
    VisualizerView::Callbacks callbacks() {
        VisualizerView::Callbacks c;
        c.trackActions = trackActions.get();
        return c;
    }
    // Closes the header menu a press popped up; true when there was one.
    static bool closeMenu() {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) return false;
        popup->close();
        QCoreApplication::processEvents();
        return true;
    }
    norvi::editor::PaneContentHost& host() const { return view->interactionLayer().layoutView()->lanesHost(); }
    double lane() const { return view->model().laneHeight(); }
    // The screen point over a lanes point: `seconds` along, in the middle of lane `index`.
    QPoint at(double seconds, int index, double dx = 0) const {
        return host().mapContentToGlobal({seconds * 50 + dx, (index + 0.5) * lane()}).toPoint();
    }
    // Sends a mouse event to the view under the point; true when it reached that view.
    bool send(QEvent::Type type, QPoint global, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = view->childAt(view->mapFromGlobal(global));
        EXPECT_NE(target, nullptr);
        if (!target) return false;
        ReachSpy spy;
        target->installEventFilter(&spy);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, held, modifiers);
        QApplication::sendEvent(target, &event);
        target->removeEventFilter(&spy);
        settle();
        return spy.seen > 0;
    }
    bool press(QPoint global, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return send(QEvent::MouseButtonPress, global, Qt::LeftButton, modifiers);
    }
    const norvi::editor::TrackClip& clip(int laneIndex, int index = 0) const {
        return bridgeEngine->tracks()[std::size_t(laneIndex)].clips[std::size_t(index)];
    }

};

TEST_F(InteractionLayerTest, APressClearsAMultiSelectionWithoutReachingTheEngine) {
    EXPECT_FALSE(press(at(2, 0), Qt::ControlModifier)); // command presses on clips: swallowed
    EXPECT_FALSE(press(at(2, 1), Qt::ControlModifier));
    EXPECT_EQ(interaction->selectedClipIDs().size(), 2u);
    EXPECT_FALSE(press(at(2, 2)));
    EXPECT_TRUE(interaction->selectedClipIDs().empty());
    EXPECT_FALSE(bridgeEngine->selectedClipID());
    EXPECT_FALSE(interaction->dropHint());

    EXPECT_FALSE(press(at(2, 0), Qt::ControlModifier)); // one: the next press reaches the engine
    EXPECT_TRUE(press(at(2, 1)));
    EXPECT_TRUE(interaction->selectedClipIDs().empty());
    EXPECT_TRUE(press(at(20, 1), Qt::ControlModifier)); // command on empty space passes
}

TEST_F(InteractionLayerTest, TheGrabberShowsTheDropHintFromThePressAndTheReleaseEndsIt) {
    EXPECT_TRUE(press(at(2, 0)));
    EXPECT_FALSE(interaction->dropHint()); // the selector shows none
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, at(2, 0)));
    interaction->setTool(InteractionTool::grabber);
    EXPECT_TRUE(press(at(2, 0)));
    ASSERT_TRUE(interaction->dropHint());
    EXPECT_EQ(interaction->dropHint()->compatibleLanes,
              (std::unordered_set<Uuid>{bridgeEngine->tracks()[1].id, bridgeEngine->tracks()[2].id}));
    EXPECT_TRUE(send(QEvent::MouseMove, at(2, 1)));
    EXPECT_EQ(interaction->dropHint()->hoveredLane, bridgeEngine->tracks()[1].id);
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, at(2, 1)));
    EXPECT_FALSE(interaction->dropHint());
}

TEST_F(InteractionLayerTest, DoubleClicksOpenTheInspectorAndCountsOfThreeArePlainPresses) {
    const auto target = clip(0, 1);
    EXPECT_FALSE(send(QEvent::MouseButtonDblClick, at(6, 0)));
    EXPECT_EQ(interaction->inspectedClipID(), target.id);
    EXPECT_EQ(bridgeEngine->selectedClipID(), target.id);
    ASSERT_TRUE(bridgeEngine->selection());
    EXPECT_DOUBLE_EQ(bridgeEngine->selection()->start, 5);
    EXPECT_DOUBLE_EQ(bridgeEngine->selection()->end, 8);
    EXPECT_DOUBLE_EQ(bridgeEngine->currentTime(), 5);
    EXPECT_TRUE(send(QEvent::MouseButtonDblClick, at(20, 0))); // empty space passes

    EXPECT_TRUE(press(at(6, 0))); // the third press of a triple click
    EXPECT_FALSE(interaction->inspectedClipID());
    EXPECT_FALSE(send(QEvent::MouseButtonDblClick, at(2, 1), Qt::LeftButton, Qt::ControlModifier));
    EXPECT_TRUE(interaction->selectedClipIDs().count(clip(1).id)); // a command-click
}

TEST_F(InteractionLayerTest, TheSelectedClipsEndsAreGuarded) {
    bridgeEngine->selectClip(clip(1).id); // 1 s ... 3 s: x 50 ... 150
    settle();
    struct Case { double dx; bool passes; };
    for (const Case c : {Case{-2, false}, {8, false}, {9, true}, {-3, true}}) {
        EXPECT_EQ(press(at(1, 1, c.dx)), c.passes) << "start " << c.dx;
        bridgeEngine->selectClip(clip(1).id);
        settle();
    }
    EXPECT_FALSE(press(at(3, 1, -8)));
    EXPECT_FALSE(press(at(3, 1, 2)));
    EXPECT_TRUE(press(at(1, 0, 2))); // another clip's edge is an ordinary press
}

TEST_F(InteractionLayerTest, RightPressesOnHeadersGoToTheMenuFirst) {
    const QPoint lanes = at(0, 2);
    const QPoint header(host().mapToGlobal(QPoint(0, 0)).x() - 60, lanes.y());
    EXPECT_FALSE(send(QEvent::MouseButtonPress, header, Qt::RightButton)); // the menu took it
    EXPECT_TRUE(closeMenu());
    EXPECT_EQ(bridgeEngine->selectedTrackIDs(), (norvi::editor::MultiTrackEngine::UuidSet{bridgeEngine->tracks()[2].id}));
    const QPoint first(header.x(), at(0, 0).y());
    EXPECT_FALSE(send(QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::MetaModifier)); // a control press
    EXPECT_TRUE(closeMenu());
    EXPECT_EQ(bridgeEngine->selectedTrackIDs(), (norvi::editor::MultiTrackEngine::UuidSet{bridgeEngine->tracks()[0].id}));
    EXPECT_TRUE(send(QEvent::MouseButtonPress, at(20, 2), Qt::RightButton)); // on a lane: no menu
    EXPECT_FALSE(closeMenu());
}

TEST_F(InteractionLayerTest, KeysReachTheScreenAfterTheWindowsShortcutsAndNotWhileTyping) {
    auto* target = &view->timeline();
    QTest::keyClick(target, Qt::Key_L);
    settle();
    EXPECT_TRUE(transport->isLooping());

    int saves = 0;
    auto* save = new QAction(view.get());
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    view->addAction(save);
    QObject::connect(save, &QAction::triggered, [&] { ++saves; });
    QTest::keyClick(target, Qt::Key_L, Qt::ControlModifier);
    settle();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(transport->isLooping()); // the shortcut took it

    QTest::keyClick(target, Qt::Key_L, Qt::ShiftModifier);
    settle();
    EXPECT_FALSE(transport->isLooping());

    auto* field = new QLineEdit(view.get());
    field->show();
    field->setFocus();
    pump();
    QTest::keyClick(field, Qt::Key_L);
    settle();
    EXPECT_FALSE(transport->isLooping());
    EXPECT_EQ(field->text(), "l");
}

TEST_F(InteractionLayerTest, TheFaderRowMovesOnlyBeyondHalfAPoint) {
    auto& layer = view->interactionLayer();
    auto inputs = [&](QRectF frame) {
        TimelineInteractionLayer::Inputs in;
        in.interaction = interaction.get();
        in.pointsPerSecond = 50;
        in.laneHeight = lane();
        in.faderRowFrame = frame;
        return in;
    };
    const QPointF lanesTop = view->window()->mapFromGlobal(host().mapContentToGlobal({0, 0}));
    const QRectF frame(20, lanesTop.y() + 30, 120, 12);
    layer.update(inputs(frame));
    ASSERT_TRUE(layer.faderRow());
    const auto first = *layer.faderRow();
    EXPECT_NEAR(first.offsetY, 30, 1e-6);
    EXPECT_EQ(layer.tooltipRects().size(), 3u);
    layer.update(inputs(frame.translated(0.4, 0.4)));
    EXPECT_EQ(*layer.faderRow(), first);
    layer.update(inputs(frame.translated(0.6, 0)));
    EXPECT_NE(*layer.faderRow(), first);
    layer.update(inputs(QRectF(host().mapTo(view->window(), QPoint(0, 0)).x() - 8, lanesTop.y(), 40, 12)));
    EXPECT_TRUE(layer.tooltipRects().empty()); // the lanes start no more than 8 points after the fader
}

} // namespace
} // namespace kadro
