// The control bar's widgets over the real engine: the button style's states, the measured width, the
// frames the segments report, and the controls acting on the engine.
#include "ControlBarFixtures.h"

#include "NorviEditorEngine/Views/ControlBar/Bar/BarButton.h"
#include "NorviEditorEngine/Views/ControlBar/Bar/BarMenuButton.h"
#include "NorviEditorEngine/Views/ControlBar/Bar/MultiTrackControlBar.h"
#include "NorviEditorEngine/Views/ControlBar/EditorControlFrames.h"
#include "NorviEditorEngine/Views/ControlBar/LCD/LogicTimecodeLCD.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QVariantAnimation>

namespace norvi::editor::viewtests {
namespace {

using Mode = MultiTrackEngine::GridMode;
using Fill = BarControlStyle::Fill;

// Pressed wins over hover both on and off, so the row with pressed and hovering set and on clear
// expects 0.16, not the 0.08 of plain hover. Only those three flags vary in the table; the second
// and fourth members of the surface stay fixed. Alpha is compared with a tolerance because QColor
// keeps it in 16 bits.
TEST(BarControlStyle, StatesAsOneTable) {
    struct Case {
        bool on, pressed, hovering;
        Fill fill;
        double alpha;
    };
    const QPalette palette;
    const std::vector<Case> cases{{true, true, true, Fill::accentPressed, 0.75}, {true, false, true, Fill::accent, 1.0},
                                  {false, true, true, Fill::pressed, 0.16},      {false, false, true, Fill::hovered, 0.08},
                                  {false, false, false, Fill::clear, 0}};
    for (const Case& row : cases) {
        const BarControlStyle::Surface surface{row.on, false, row.pressed, true, row.hovering};
        EXPECT_EQ(BarControlStyle::fill(surface), row.fill) << row.on << row.pressed << row.hovering;
        EXPECT_NEAR(BarControlStyle::fillColor(row.fill, palette).alphaF(), row.alpha, 0.005);
    }
    // Only the first member is given here; the others keep their defaults.
    EXPECT_EQ(BarControlStyle::foreground({true}, palette), QColor(Qt::white));
    EXPECT_EQ(BarControlStyle::opacity({false, false, false, false, false}), 0.35);
    // The fill is inset by 2 on each side, so 26 x 24 becomes 22 x 20 at (2, 2).
    EXPECT_EQ(BarControlStyle::fillRect(QRectF(0, 0, 26, 24)), QRectF(2, 2, 22, 20));
}

class ControlBarViewTest : public ControlBarTest {
protected:
    // Returns a bar that is already shown and settled, so a test can look up segments at once. The
    // width of 1400 is set before the first show, which makes the wide layout the starting point.
    // Callbacks in the inputs live as long as the bar, so whatever they capture by reference must
    // be declared before it.
    std::unique_ptr<MultiTrackControlBar> makeBar(ControlBarModel::Inputs inputs = {}, QWidget* accessory = nullptr) {
        auto bar = std::make_unique<MultiTrackControlBar>(*engine, std::move(inputs), accessory, nullptr, displays());
        bar->resize(1400, 60);
        bar->show();
        settleAll();
        return bar;
    }
    // Sends the event straight to the widget, so hover does not depend on where the real pointer
    // is. sendEvent returns after delivery, and the result can be checked on the next line.
    static void enter(QWidget& widget) {
        QEnterEvent event(QPointF(4, 4), widget.mapToGlobal(QPointF(4, 4)), widget.mapToGlobal(QPointF(4, 4)));
        QApplication::sendEvent(&widget, &event);
    }
    static void leave(QWidget& widget) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&widget, &event);
    }
};

// The order of the steps is the point: the button is disabled while hovered, then left, then
// entered again. Disabling must not clear the hover, leaving must clear it even when disabled, and
// entering must not set it while disabled.
TEST_F(ControlBarViewTest, HoverIsKeptWhileDisabledAndNeverStartsThere) {
    BarButton button;
    // The last member is the disabled flag, which the test flips below.
    BarControl control{"stop.fill", "Stop", "Stop", false};
    button.apply(control);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button.accessibleName(), "Stop");
    EXPECT_EQ(button.toolTip(), "Stop");
    enter(button);
    EXPECT_TRUE(button.isHovering());
    control.disabled = true;
    button.apply(control);
    EXPECT_TRUE(button.isHovering()) << "disabled under the pointer: the hover fill stays, dimmed";
    EXPECT_EQ(BarControlStyle::opacity(button.surface()), 0.35);
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
    leave(button);
    EXPECT_FALSE(button.isHovering());
    enter(button);
    EXPECT_FALSE(button.isHovering()) << "no hover on a disabled control";
}

// The compact flag is off at 1400, on at 700 and off again at 760, so the switch lies above 700
// and no higher than 760. Each check waits for settleAll after the resize.
TEST_F(ControlBarViewTest, WidthSetsTheCompactFlagAndTheMenusFollow) {
    // Musical mode is set before the bar is built because the test reads the resolution menu and
    // the tempo caption.
    engine->setGridMode(Mode::musical);
    auto bar = makeBar();
    EXPECT_FALSE(bar->model().isCompact());
    ASSERT_NE(bar->menu(BarSegment::gridResolution), nullptr);
    EXPECT_EQ(bar->menu(BarSegment::gridResolution)->width(), 88);
    ASSERT_NE(bar->tempoCaption(), nullptr);
    bar->resize(700, 60);
    settleAll();
    EXPECT_TRUE(bar->model().isCompact());
    EXPECT_EQ(bar->menu(BarSegment::gridResolution)->width(), 62);
    EXPECT_EQ(bar->tempoCaption(), nullptr) << "no caption when compact";
    EXPECT_EQ(bar->scrollArea().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    bar->resize(760, 60);
    settleAll();
    EXPECT_FALSE(bar->model().isCompact());
}

TEST_F(ControlBarViewTest, TheGridFrameFollowsTheShownGridSegment) {
    // Created without a parent. The bar places it inside its accessory segment, so Qt's parent
    // ownership deletes it and the test must not.
    auto* accessory = new QLabel("Mine");
    auto bar = makeBar({}, accessory);
    auto frames = EditorControlFramesKey::collect(*bar);
    for (const char* name : {"transport", "lcd", "trailing", "grid", "accessory"})
        EXPECT_TRUE(frames.contains(name)) << name;
    // The bar starts on the seconds grid, which shows no tempo controls.
    EXPECT_FALSE(frames.contains("tempo"));
    const QWidget* seconds = bar->segment(BarSegment::secondsGrid);
    ASSERT_NE(seconds, nullptr);
    EXPECT_EQ(frames["grid"].size(), QSizeF(seconds->size()));
    // Changing the mode swaps segments and must cost exactly one rebuild, however many parts of
    // the bar depend on it.
    const int rebuilds = bar->rebuildCount();
    engine->setGridMode(Mode::musical);
    settleAll();
    EXPECT_EQ(bar->rebuildCount(), rebuilds + 1);
    // Segments are looked up again after the rebuild; a pointer taken before it, such as seconds,
    // must not be used from here on.
    EXPECT_EQ(bar->segment(BarSegment::secondsGrid), nullptr);
    frames = EditorControlFramesKey::collect(*bar);
    EXPECT_TRUE(frames.contains("tempo"));
    EXPECT_EQ(frames["grid"].size(), QSizeF(bar->segment(BarSegment::gridResolution)->size()));
    EXPECT_EQ(accessory->parentWidget(), bar->segment(BarSegment::accessory)) << "the accessory moves along";
    // Switching back rebuilds once more, and the caller's accessory has to survive that as well.
    engine->setGridMode(Mode::seconds);
    settleAll();
    EXPECT_TRUE(EditorControlFramesKey::collect(*bar).contains("accessory"));
}

TEST_F(ControlBarViewTest, SegmentsComeAndGoWithTheInputs) {
    ControlBarModel::Inputs inputs;
    inputs.enableMarkers = false;
    inputs.showsZoomSliders = false;
    auto bar = makeBar(inputs);
    EXPECT_EQ(bar->button("addMarker"), nullptr);
    EXPECT_EQ(bar->zoomSlider(), nullptr);
    EXPECT_EQ(bar->trackHeightSlider(), nullptr);
    EXPECT_EQ(bar->segment(BarSegment::accessory), nullptr) << "no accessory given";
    EXPECT_NE(bar->lcd(), nullptr);
}

// Goes both ways: clicks and menu picks must reach the engine, and the engine's new state must
// show in the controls after settling.
TEST_F(ControlBarViewTest, ControlsActOnTheEngineAndFollowIt) {
    addLane(8);
    double pps = 100;
    ControlBarModel::Inputs inputs;
    // A getter and a setter over a local variable stand for the zoom, so the bar holds no copy
    // that the test could not change from outside.
    inputs.pointsPerSecond = {[&] { return pps; }, [&](double value) { pps = value; }};
    inputs.zoomRange = {0, 400};
    auto bar = makeBar(inputs);
    // Taken before the first click, to tell an update in place from a rebuild.
    const int rebuilds = bar->rebuildCount();
    QTest::mouseClick(bar->button("playPause"), Qt::LeftButton);
    settleAll();
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_EQ(bar->button("playPause")->control().symbol, "pause.fill");
    EXPECT_FALSE(bar->button("stop")->control().disabled);
    EXPECT_EQ(bar->rebuildCount(), rebuilds) << "only enablement changed: updated in place";
    QTest::mouseClick(bar->button("stop"), Qt::LeftButton);
    settleAll();
    EXPECT_FALSE(engine->isPlaying());

    // Snap starts on, so the first click turns it off and the second turns it on again.
    for (const bool expected : {false, true}) {
        QTest::mouseClick(bar->button("snap"), Qt::LeftButton);
        settleAll();
        EXPECT_EQ(engine->isSnapEnabled(), expected);
        EXPECT_EQ(bar->button("snap")->control().isOn, expected);
    }

    BarMenuButton* grid = bar->menu(BarSegment::secondsGrid);
    ASSERT_NE(grid, nullptr);
    // Index 3 is the 0.5 s entry, after Off, 0.1 s and 0.25 s. The same menu pointer is read after
    // settling, so picking an entry has to leave this button in place.
    grid->items().actions()[3]->trigger();
    settleAll();
    EXPECT_EQ(engine->snapInterval(), 0.5);
    EXPECT_EQ(grid->text(), "Grid 0.5 s");
    EXPECT_TRUE(grid->items().actions()[3]->isChecked());

    bar->zoomSlider()->setValue(250);
    EXPECT_DOUBLE_EQ(pps, 100);
    pps = 300;
    // The zoom is a plain variable that notifies nobody, so the bar has to be told to read it
    // again. On a range of 0 to 400, 300 is three quarters, which is 750 on the slider's scale of
    // 1000.
    bar->refresh();
    EXPECT_EQ(bar->zoomSlider()->value(), 750);
}

TEST_F(ControlBarViewTest, PlayPauseReplacesItsSymbolOnTheDefaultAnimation) {
    addLane(8);
    auto bar = makeBar();
    // The reference is held across both clicks, which works only because play and pause update the
    // button in place.
    BarButton& play = *bar->button("playPause");
    EXPECT_EQ(play.symbolReplaceAnimation().state(), QAbstractAnimation::Stopped) << "the first symbol shows at once";
    QTest::mouseClick(&play, Qt::LeftButton);
    settleAll();
    ASSERT_EQ(play.control().symbol, "pause.fill");
    // The replacement must still be under way here, so settling has to take less time than the
    // animation.
    EXPECT_EQ(play.symbolReplaceAnimation().state(), QAbstractAnimation::Running);
    EXPECT_EQ(play.symbolReplace().leaving, "play.fill");

    // The setting is static and outlives the test. It is on before the click, since the symbol
    // change reads it, and off again before the checks so that later tests animate.
    ReduceMotion::set(true);
    QTest::mouseClick(&play, Qt::LeftButton);
    settleAll();
    ReduceMotion::set(false);
    EXPECT_EQ(play.control().symbol, "play.fill");
    EXPECT_EQ(play.symbolReplaceAnimation().state(), QAbstractAnimation::Stopped) << "at once under reduce motion";
    EXPECT_TRUE(play.symbolReplace().leaving.isEmpty());
}

// The two reference buttons get one symbol each and therefore show it at once. The third gets both
// in turn, which starts the animation, and its frames are compared with theirs pixel by pixel.
TEST_F(ControlBarViewTest, ABarButtonRunsFromTheOldSymbolAloneToTheNewOneAlone) {
    const BarControl playing{"pause.fill", "Pause", "Pause", false}, stopped{"play.fill", "Play", "Play", false};
    BarButton before, after, button;
    before.apply(stopped);
    after.apply(playing);
    button.apply(stopped);
    button.apply(playing);
    QVariantAnimation& replace = button.symbolReplaceAnimation();
    ASSERT_EQ(replace.state(), QAbstractAnimation::Running);
    EXPECT_EQ(replace.duration(), 350);
    EXPECT_EQ(replace.easingCurve().type(), QEasingCurve::InOutCubic);
    // Setting the time by hand makes each frame independent of the clock. At 175 of 350 ms the
    // symmetric easing curve gives exactly half, so the picture must differ from both ends.
    replace.setCurrentTime(0);
    EXPECT_EQ(button.grab().toImage(), before.grab().toImage()) << "the start draws the old symbol alone";
    replace.setCurrentTime(175);
    EXPECT_NEAR(button.symbolReplace().progress, 0.5, 0.01);
    const QImage middle = button.grab().toImage();
    EXPECT_NE(middle, before.grab().toImage());
    EXPECT_NE(middle, after.grab().toImage());
    replace.setCurrentTime(replace.duration());
    EXPECT_TRUE(button.symbolReplace().leaving.isEmpty());
    EXPECT_EQ(button.grab().toImage(), after.grab().toImage()) << "the end draws the new symbol alone";
}

TEST_F(ControlBarViewTest, TempoFieldCommitsThroughItsParse) {
    engine->setGridMode(Mode::musical);
    auto bar = makeBar();
    QLineEdit* field = bar->tempoField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "120");
    field->setText("95");
    // setText does not emit editingFinished, so the test emits it to commit the text as the Return
    // key would.
    Q_EMIT field->editingFinished();
    settleAll();
    EXPECT_EQ(engine->tempo().bpm(), 95);
    field->setText("abc");
    Q_EMIT field->editingFinished();
    settleAll();
    EXPECT_EQ(engine->tempo().bpm(), 95);
    EXPECT_EQ(field->text(), "95") << "a failed parse shows the tempo again";
    EXPECT_EQ(field->accessibleDescription(), "95 BPM");
}

TEST_F(ControlBarViewTest, SpinnerWhileDetecting) {
    engine->setGridMode(Mode::musical);
    auto bar = makeBar();
    EXPECT_TRUE(bar->button("detectTempo")->control().disabled) << "no lanes";
    // The 120 given to the click generator is the tempo that detection has to report at the end.
    run(engine->addTrack(wav("click.wav", enginetests::clicks(48000, 120, 20), 1, 48000), "clicks", 0, false, false,
                         {}));
    settleAll();
    ASSERT_FALSE(bar->button("detectTempo")->control().disabled);
    QTest::mouseClick(bar->button("detectTempo"), Qt::LeftButton);
    // The run starts on the engine's executor; its end cannot come back while only Qt's events run.
    while (!engine->isDetectingTempo()) {
        // A context that has run out of work stays stopped and would return at once, so it is
        // restarted before each short wait.
        main.restart();
        main.run_one_for(std::chrono::milliseconds(5));
    }
    // Only Qt's events run here, not settleAll, because that could also deliver the end of the run
    // and take the spinner away before it is seen.
    QCoreApplication::processEvents();
    ASSERT_NE(bar->detectingSpinner(), nullptr);
    EXPECT_EQ(bar->detectingSpinner()->accessibleName(), "Detecting Tempo");
    EXPECT_EQ(bar->button("detectTempo"), nullptr);
    drive([&] { return !engine->isDetectingTempo(); });
    settleAll();
    EXPECT_EQ(bar->detectingSpinner(), nullptr);
    ASSERT_NE(bar->button("detectTempo"), nullptr);
    // rfind from position 0 tests for a prefix, so the tooltip may go on after the tempo.
    EXPECT_EQ(bar->button("detectTempo")->toolTip().toStdString().rfind("Detect Tempo — found 120 BPM", 0), 0u);
    EXPECT_EQ(bar->tempoField()->text(), "120");
}

} // namespace
} // namespace norvi::editor::viewtests
