// The control bar's model over the real engine: layout and width, markers, transport, grid, tempo,
// snap and detection.
#include "ControlBarFixtures.h"

#include "NorviEditorEngine/Views/ControlBar/Bar/ControlBarModel.h"

#include <cmath>
#include <limits>

namespace norvi::editor::viewtests {
namespace {

using Mode = MultiTrackEngine::GridMode;

// Each model is built over the fixture's one engine, so a change made directly on the engine shows
// in the model's next answer. Controls and menus come back as values, so a test has to ask again
// after each change.
class ControlBarModelTest : public ControlBarTest {
protected:
    // The inputs are taken by value: editing a test's own copy later does not reach a model
    // already made, which is why tests call make again after changing a field.
    ControlBarModel make(ControlBarModel::Inputs inputs = {}) { return ControlBarModel(*engine, std::move(inputs)); }
    static std::vector<std::string> helps(const std::vector<BarControl>& controls) {
        std::vector<std::string> out;
        for (const auto& control : controls)
            out.push_back(control.help);
        return out;
    }
    static std::vector<bool> disabled(const std::vector<BarControl>& controls) {
        std::vector<bool> out;
        for (const auto& control : controls)
            out.push_back(control.disabled);
        return out;
    }
};

TEST_F(ControlBarModelTest, CompactOnlyBelowTheBreakpointOnceMeasured) {
    ControlBarModel model = make();
    EXPECT_FALSE(model.isCompact()) << "regular before the first measurement";
    EXPECT_EQ(model.menuWidth(), 88);
    EXPECT_TRUE(model.showsTempoCaption());
    // The result tells whether the stored width changed. 759.5 lies just under the breakpoint of
    // 760, which switches the menu width from 88 to 62 and drops the tempo caption.
    EXPECT_TRUE(model.noteBarWidth(759.5));
    EXPECT_TRUE(model.isCompact());
    EXPECT_EQ(model.menuWidth(), 62);
    EXPECT_FALSE(model.showsTempoCaption());
    EXPECT_FALSE(model.noteBarWidth(0)) << "a width of 0 is ignored";
    EXPECT_FALSE(model.noteBarWidth(-4));
    // The two rejected widths left the last good measurement in place, so the bar also stays
    // compact.
    EXPECT_EQ(model.barWidth(), 759.5);
    EXPECT_TRUE(model.isCompact());
    EXPECT_FALSE(model.noteBarWidth(759.5)) << "no change";
    EXPECT_TRUE(model.noteBarWidth(760));
    EXPECT_FALSE(model.isCompact()) << "760 is regular";
}

TEST_F(ControlBarModelTest, SeekIntervalIsSanitised) {
    // Pairs of given and stored interval. Non-finite values fall back to 10, whereas a negative
    // one becomes 0, the value that disables both step buttons.
    const std::vector<std::pair<double, double>> cases{{std::numeric_limits<double>::infinity(), 10},
                                                       {std::nan(""), 10},
                                                       {-3, 0},
                                                       {2.5, 2.5},
                                                       {0, 0}};
    for (const auto& [given, stored] : cases) {
        ControlBarModel::Inputs inputs;
        inputs.seekInterval = given;
        EXPECT_EQ(make(inputs).seekInterval(), stored) << given;
    }
}

TEST_F(ControlBarModelTest, SegmentsFollowTheInputsAndTheGridMode) {
    using S = BarSegment;
    ControlBarModel::Inputs inputs;
    inputs.hasAccessory = true;
    EXPECT_EQ(make(inputs).leadingSegments(), std::vector<S>{S::markers});
    EXPECT_EQ(make(inputs).trailingSegments(), (std::vector<S>{S::snap, S::secondsGrid, S::zoom, S::accessory}));
    // The mode lives in the engine, not in the inputs. Going musical replaces the single seconds
    // grid segment with tempo and grid resolution, at the same place between snap and zoom.
    engine->setGridMode(Mode::musical);
    EXPECT_EQ(make(inputs).trailingSegments(),
              (std::vector<S>{S::snap, S::tempo, S::gridResolution, S::zoom, S::accessory}));
    inputs.enableMarkers = false;
    inputs.showsZoomSliders = false;
    inputs.hasAccessory = false;
    // With markers switched off the leading side is empty, while snap and the grid segments stay
    // because no input here removes them.
    EXPECT_TRUE(make(inputs).leadingSegments().empty());
    EXPECT_EQ(make(inputs).trailingSegments(), (std::vector<S>{S::snap, S::tempo, S::gridResolution}));
    EXPECT_EQ(ControlBarModel::centreSegments(), (std::vector<S>{S::transport, S::lcd}));
    // Both grid segments answer to the same frame name; the lists above show one or the other
    // depending on the mode. A segment without a frame name gives an empty string.
    EXPECT_EQ(ControlBarModel::frameName(S::secondsGrid), "grid");
    EXPECT_EQ(ControlBarModel::frameName(S::gridResolution), "grid");
    EXPECT_EQ(ControlBarModel::frameName(S::tempo), "tempo");
    EXPECT_EQ(ControlBarModel::frameName(S::markers), "");
}

TEST_F(ControlBarModelTest, MarkerButtonsJumpStrictlyAndDeleteTheEarlierOfATie) {
    addLane(12);
    ControlBarModel model = make();
    // The flags follow the order of the help texts below: add, previous, next, delete. Only adding
    // works without markers.
    EXPECT_EQ(disabled(model.markerButtons()), (std::vector<bool>{false, true, true, true})) << "no markers";
    EXPECT_EQ(helps(model.markerButtons()),
              (std::vector<std::string>{"Add marker", "Previous marker", "Next marker", "Delete nearest marker"}));
    EXPECT_TRUE(model.markerButtons()[3].destructive);
    at(5);
    model.addMarker();
    at(10);
    model.addMarker();
    // Markers stand at 5 and 10 with the playhead on 10, so 5 is the previous one and there is no
    // next one.
    EXPECT_EQ(disabled(model.markerButtons()), (std::vector<bool>{false, false, true, false}))
        << "a marker at the playhead is neither previous nor next";
    model.previousMarker();
    EXPECT_EQ(engine->currentTime(), 5);
    model.nextMarker();
    EXPECT_EQ(engine->currentTime(), 10);
    EXPECT_EQ(engine->isPlaying(), player->isPlaying());
    model.nextMarker();
    EXPECT_EQ(engine->currentTime(), 10) << "nothing further: nothing happens";
    // 7.5 is 2.5 s away from both markers, so the distance alone cannot decide.
    at(7.5);
    model.deleteNearestMarker();
    ASSERT_EQ(engine->markers().size(), 1u);
    EXPECT_EQ(engine->markers()[0].time, 10) << "the earlier of two at the same distance goes";
}

TEST_F(ControlBarModelTest, AMarkerOnAnEmptyTimelineLandsAtZero) {
    ControlBarModel model = make();
    // Without a lane the timeline has no length, so asking for 3 s still ends with a marker at 0.
    at(3);
    model.addMarker();
    ASSERT_EQ(engine->markers().size(), 1u);
    EXPECT_EQ(engine->markers()[0].time, 0);
}

TEST_F(ControlBarModelTest, TrashOnlyWithAnAccessoryAndASelectedClip) {
    addLane(2);
    const kadro::Uuid clip = engine->tracks()[0].clips[0].id;
    ControlBarModel::Inputs inputs;
    EXPECT_FALSE(make(inputs).deleteClipButton());
    engine->selectClip(clip);
    EXPECT_FALSE(make(inputs).deleteClipButton()) << "the bar without an accessory shows none";
    inputs.hasAccessory = true;
    ControlBarModel model = make(inputs);
    ASSERT_TRUE(model.deleteClipButton());
    EXPECT_EQ(model.deleteClipButton()->help, "Delete Clip");
    EXPECT_TRUE(model.deleteClipButton()->destructive);
    model.deleteClip();
    // Either outcome is accepted: the lane may go with its last clip or remain empty. The order of
    // the two tests keeps the index off an empty list.
    EXPECT_TRUE(engine->tracks().empty() || engine->tracks()[0].clips.empty());
    // Clears the selection explicitly, so the last check rests on the missing selection whatever
    // deletion did to it.
    engine->selectClip(std::nullopt);
    EXPECT_FALSE(model.deleteClipButton());
}

TEST_F(ControlBarModelTest, SlidersWriteLinearValues) {
    double pps = 0, height = 0;
    ControlBarModel::Inputs inputs;
    // Each binding is a getter and a setter over a local variable, so the test sees exactly what
    // the model writes. The locals are declared before the model and outlive it.
    inputs.pointsPerSecond = {[&] { return pps; }, [&](double value) { pps = value; }};
    inputs.zoomRange = {20, 420};
    inputs.verticalZoom = {[&] { return height; }, [&](double value) { height = value; }};
    inputs.verticalZoomRange = {0.5, 2.5};
    ControlBarModel model = make(inputs);
    // A fraction maps linearly onto the range: 20 + 0.25 * (420 - 20) = 120.
    for (const auto& [fraction, expected] : std::vector<std::pair<double, double>>{{0, 20}, {0.25, 120}, {1, 420}}) {
        model.setZoomFraction(fraction);
        EXPECT_DOUBLE_EQ(pps, expected) << fraction;
    }
    model.setTrackHeightFraction(0.5);
    EXPECT_DOUBLE_EQ(height, 1.5);
    // Unclamped, 1.7 would give 20 + 1.7 * 400 = 700.
    model.setZoomFraction(1.7);
    EXPECT_EQ(pps, 420) << "never beyond the range";
    // The inverse mapping: (320 - 20) / 400 = 0.75.
    EXPECT_DOUBLE_EQ(ControlBarModel::sliderFraction(inputs.zoomRange, 320), 0.75);
}

TEST_F(ControlBarModelTest, TransportStateTable) {
    addLane(6);
    ControlBarModel model = make();
    // Asks the model anew on each call, because the play control changes its symbol with the
    // engine's state. Controls are indexed as stop, back, play/pause, forward and loop.
    const auto symbols = [&] {
        std::vector<std::string> out;
        for (const auto& control : model.transportControls())
            out.push_back(control.symbol);
        return out;
    };
    // Stopped at 0: stop and back disabled, play shown, forward enabled (a clip ends after 0).
    EXPECT_EQ(disabled(model.transportControls()), (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(symbols()[2], "play.fill");
    EXPECT_EQ(model.transportControls()[2].help, "Play");
    at(3);
    model.playPause();
    EXPECT_TRUE(engine->isPlaying());
    // Playing from 3 s enables stop, and both steps have room within the 6 s lane. Loop remains
    // disabled because no range is selected.
    EXPECT_EQ(disabled(model.transportControls()), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(symbols()[2], "pause.fill");
    EXPECT_EQ(model.transportControls()[2].help, "Pause");
    model.playPause();
    EXPECT_FALSE(engine->isPlaying());
    at(6);
    // Stop is disabled although the playhead is not at 0, so it follows playback and not the
    // position. Forward is disabled because no clip ends later.
    EXPECT_EQ(disabled(model.transportControls()), (std::vector<bool>{true, false, false, true, true}))
        << "paused at the last clip's end";
}

TEST_F(ControlBarModelTest, StepHelpsAndClamps) {
    addLane(6);
    ControlBarModel::Inputs inputs;
    inputs.seekInterval = 1;
    ControlBarModel model = make(inputs);
    EXPECT_EQ(helps(model.transportControls())[1], "Back 1 seconds") << "the plural for every value";
    // A step of 1 s back from 0.4 would reach -0.6 and is held at 0.
    at(0.4);
    model.back();
    EXPECT_EQ(engine->currentTime(), 0);
    // A step of 1 s forward would reach 6.5, past the only clip.
    at(5.5);
    model.forward();
    EXPECT_EQ(engine->currentTime(), 6) << "the end of the last clip exactly";

    inputs.seekInterval = 5;
    EXPECT_EQ(helps(make(inputs).transportControls())[1], "Back 5 seconds");
    // A fractional interval keeps its decimals in the text, while the whole numbers above print
    // without any.
    inputs.seekInterval = 2.5;
    EXPECT_EQ(helps(make(inputs).transportControls())[3], "Forward 2.5 seconds");
    inputs.seekInterval = 0;
    // The middle of the lane leaves room in both directions, so only the zero interval can disable
    // the steps.
    at(3);
    EXPECT_TRUE(make(inputs).transportControls()[1].disabled);
    EXPECT_TRUE(make(inputs).transportControls()[3].disabled);
}

TEST_F(ControlBarModelTest, EmptyTimelineDisablesBothSteps) {
    ControlBarModel model = make();
    // Back has nothing before 0 and forward has no clip end to reach.
    EXPECT_TRUE(model.transportControls()[1].disabled);
    EXPECT_TRUE(model.transportControls()[3].disabled);
}

TEST_F(ControlBarModelTest, LoopSwitchBeforeInsideAndAfterTheSelection) {
    addLane(10);
    ControlBarModel model = make();
    BarControl loop = model.transportControls()[4];
    EXPECT_TRUE(loop.disabled);
    EXPECT_EQ(loop.help, "Loop — select a range first");
    engine->selectRange(2, 4);
    EXPECT_EQ(model.transportControls()[4].help, "Loop");
    // Pairs of the playhead before the switch and after it, for the selection 2 to 4. Inside, the
    // playhead stays; before or after, it goes to the start. The end counts as outside, so 4 also
    // lands on 2.
    const std::vector<std::pair<double, double>> cases{{1, 2}, {3, 3}, {4, 2}, {8, 2}};
    for (const auto& [from, landed] : cases) {
        at(from);
        model.setLooping(false); // the value passed does not matter
        EXPECT_TRUE(engine->isLooping());
        EXPECT_EQ(engine->currentTime(), landed) << from;
        EXPECT_TRUE(model.transportControls()[4].isOn);
        // Puts the playhead back at the case's position while looping is on, for 8 well outside
        // the selection. The switch then has to leave it there, and looping is off again for the
        // next case.
        at(from);
        model.setLooping(true);
        EXPECT_FALSE(engine->isLooping());
        EXPECT_EQ(engine->currentTime(), from) << "turning off never moves the playhead";
    }
    model.setLooping(true);
    // Clearing the range does not clear the loop state, so the control shows on and disabled at
    // the same time.
    engine->clearSelection();
    loop = model.transportControls()[4];
    EXPECT_TRUE(loop.isOn) << "stays on";
    EXPECT_TRUE(loop.disabled);
}

TEST_F(ControlBarModelTest, GridMenusWidthsLabelsAndCheckMarks) {
    ControlBarModel model = make();
    engine->setSnapInterval(0.5);
    BarMenu seconds = model.secondsGridMenu();
    EXPECT_EQ(seconds.label, "Grid 0.5 s");
    EXPECT_EQ(seconds.accessibilityValue, "0.5 s");
    EXPECT_EQ(seconds.items.size(), 9u);
    EXPECT_EQ(seconds.items[3], (BarMenu::Item{"0.5 s", true}));
    // 0.3 is not among the nine entries: the label shows the engine's value as it is and no entry
    // gets a check mark.
    engine->setSnapInterval(0.3);
    seconds = model.secondsGridMenu();
    EXPECT_EQ(seconds.label, "Grid 0.3 s");
    for (const auto& item : seconds.items)
        EXPECT_FALSE(item.checked) << item.label;
    model.chooseSpacing(0);
    EXPECT_EQ(engine->snapInterval(), 0);
    EXPECT_EQ(model.secondsGridMenu().label, "Grid Off");
    EXPECT_TRUE(model.secondsGridMenu().items[0].checked);
    // A negative interval reads like 0.
    EXPECT_EQ(ControlBarModel::secondsGridLabel(-1), "Off");

    engine->setGridDivision(GridDivision::note(16));
    BarMenu grid = model.gridResolutionMenu();
    EXPECT_EQ(grid.label, "Grid 1/16");
    EXPECT_EQ(grid.help, "Grid resolution");
    EXPECT_TRUE(grid.items[4].checked);
    // The argument is a position in the menu and not a note value: 2 chooses the quarter note,
    // just as entry 4 above is 1/16.
    model.chooseDivision(2);
    EXPECT_EQ(engine->gridDivision(), GridDivision::note(4));
    // A division in ticks has a label of its own but no entry in the menu, so nothing is checked.
    engine->setGridDivision(GridDivision::ticks(240));
    grid = model.gridResolutionMenu();
    EXPECT_EQ(grid.label, "Grid 240t");
    for (const auto& item : grid.items)
        EXPECT_FALSE(item.checked) << item.label;
    // 500 is below the breakpoint, so both grid menus take the compact width.
    model.noteBarWidth(500);
    EXPECT_EQ(model.gridResolutionMenu().width, 62);
    EXPECT_EQ(model.secondsGridMenu().width, 62);
}

TEST_F(ControlBarModelTest, TimeSignatureMenu) {
    ControlBarModel model = make();
    // The beat of 6/8 is an eighth, and a whole note is coarser than that, so choosing the
    // signature pulls the grid down to 1/8.
    engine->setGridDivision(GridDivision::note(1));
    model.chooseSignature(3); // 6/8
    EXPECT_EQ(engine->tempo().signature(), TimeSignature(6, 8));
    EXPECT_EQ(engine->gridDivision(), GridDivision::note(8)) << "a whole-note grid is coarser than a beat";
    EXPECT_EQ(model.timeSignatureMenu().label, "6/8");
    EXPECT_TRUE(model.timeSignatureMenu().items[3].checked);
    // Back to 4/4 first, so that the second choice of 6/8 is a real change, this time with a grid
    // that is already fine enough to be kept.
    engine->setTimeSignature(TimeSignature(4, 4));
    engine->setGridDivision(GridDivision::note(16));
    model.chooseSignature(3);
    EXPECT_EQ(engine->gridDivision(), GridDivision::note(16)) << "1/16 is finer than an eighth";
    // The engine takes signatures that the menu does not list; the label still names them, without
    // a check mark.
    engine->setTimeSignature(TimeSignature(7, 4));
    const BarMenu menu = model.timeSignatureMenu();
    EXPECT_EQ(menu.label, "7/4");
    EXPECT_EQ(menu.accessibilityValue, "7/4");
    for (const auto& item : menu.items)
        EXPECT_FALSE(item.checked) << item.label;
}

TEST_F(ControlBarModelTest, TempoFieldCommitsWholeNumbersFromOneTo999) {
    ControlBarModel model = make();
    // Values just outside 1 to 999, text, an empty field, a fraction and a negative number. Each
    // returns false and leaves the starting tempo of 120.
    for (const char* rejected : {"0", "1000", "abc", "", "95.5", "-4"}) {
        EXPECT_FALSE(model.commitTempo(rejected)) << rejected;
        EXPECT_EQ(engine->tempo().bpm(), 120) << rejected;
    }
    // A rejected entry must not mark the tempo as typed by the user either.
    EXPECT_EQ(engine->tempoSource(), MultiTrackEngine::TempoSource::none);
    // Spaces around the number are ignored, and an accepted entry also records the user as the
    // source.
    EXPECT_TRUE(model.commitTempo(" 95 "));
    EXPECT_EQ(engine->tempo().bpm(), 95);
    EXPECT_EQ(engine->tempoSource(), MultiTrackEngine::TempoSource::user);
    // The engine itself holds fractional tempos; only the texts round, here 119.6 to 120.
    engine->setBPM(119.6);
    EXPECT_EQ(model.tempoText(), "120");
    EXPECT_EQ(model.tempoAccessibilityValue(), "120 BPM");
}

TEST_F(ControlBarModelTest, SnapSwitchFlipsOnEveryClickAndFollowsTheGrid) {
    ControlBarModel model = make();
    BarControl snap = model.snapSwitch();
    EXPECT_TRUE(snap.isOn);
    EXPECT_EQ(snap.help, "Snap to grid");
    // The same argument twice turns snapping off and then on, so the call toggles the engine's
    // value instead of assigning the one passed.
    model.setSnap(true); // whatever the switch hands over
    EXPECT_FALSE(engine->isSnapEnabled());
    model.setSnap(true);
    EXPECT_TRUE(engine->isSnapEnabled()) << "two clicks restore the first value";
    // With the spacing off there is no interval to snap to. The switch then shows off and
    // disabled, but the engine's own flag is untouched, which lets the former state return once a
    // grid exists.
    model.chooseSpacing(0);
    snap = model.snapSwitch();
    EXPECT_FALSE(snap.isOn);
    EXPECT_TRUE(snap.disabled);
    EXPECT_TRUE(engine->isSnapEnabled()) << "the engine keeps its value";
    engine->setGridMode(Mode::musical);
    EXPECT_FALSE(model.snapSwitch().disabled) << "the musical grid has an interval";
    engine->setGridMode(Mode::seconds);
    // Entry 3 is a spacing above 0, so the switch is usable again and shows the flag that was kept
    // all along.
    model.chooseSpacing(3);
    EXPECT_TRUE(model.snapSwitch().isOn) << "back in its former state";
}

TEST_F(ControlBarModelTest, DetectionHelpTexts) {
    ControlBarModel model = make();
    BarControl detect = model.tempoDetectButton();
    EXPECT_TRUE(detect.disabled) << "no lanes";
    EXPECT_TRUE(detect.secondary);
    EXPECT_EQ(detect.help, "Detect Tempo from the loaded audio");
    EXPECT_EQ(detect.accessibilityLabel, "Detect Tempo");
    // The lower bounds are inclusive: 0.6 is already high and 0.35 already medium, while 0.3499 is
    // low. The tempo of 127.5 is shown rounded as 128.
    const std::vector<std::pair<double, const char*>> cases{
        {0.6, "Detect Tempo — found 128 BPM (high confidence)"},
        {0.35, "Detect Tempo — found 128 BPM (medium confidence)"},
        {0.3499, "Detect Tempo — found 128 BPM (low confidence)"}};
    for (const auto& [confidence, help] : cases)
        EXPECT_EQ(ControlBarModel::tempoDetectHelp(TempoEstimate(127.5, confidence, 1)), help) << confidence;
}

TEST_F(ControlBarModelTest, DetectionOverAClickTrackReplacesATypedTempo) {
    run(engine->addTrack(wav("click.wav", enginetests::clicks(48000, 120, 20), 1, 48000), "clicks", 0, false, false,
                         {}));
    ControlBarModel model = make();
    ASSERT_FALSE(model.tempoDetectButton().disabled);
    // Sets a typed tempo unlike that of the clicks, so that both the new value and the changed
    // source prove the replacement.
    model.commitTempo("90");
    std::vector<bool> flags;
    // Records each change of the flag. The handler also asks the model for its button while the
    // notification is still running, so the model must be able to answer in the middle of a
    // change.
    engine->isDetectingTempo.subscribe([&](const bool& on) {
        flags.push_back(on);
        if (on) {
            EXPECT_EQ(model.tempoDetectButton().accessibilityLabel, "Detect Tempo"); // told before stored
        }
    });
    model.detectTempo();
    // Detection finishes asynchronously, so the wait lasts until the flag has gone up and come
    // down again.
    drive([&] { return flags.size() == 2; });
    settle();
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(engine->tempo().bpm(), 120);
    EXPECT_EQ(engine->tempoSource(), MultiTrackEngine::TempoSource::detected);
    ASSERT_TRUE(engine->tempoEstimate());
    const std::string help = model.tempoDetectHelp();
    // Finding the text at position 0 is a prefix test; the confidence word after the bracket is
    // left open.
    EXPECT_EQ(help.rfind("Detect Tempo — found 120 BPM (", 0), 0u) << help;
}

TEST_F(ControlBarModelTest, ARunWithoutEstimateKeepsTextAndTempo) {
    run(engine->addTrack(wav("click.wav", enginetests::clicks(48000, 120, 20), 1, 48000), "clicks", 0, false, false,
                         {}));
    ControlBarModel model = make();
    model.detectTempo();
    // Waits for the estimate as well as for the flag, since the rest of the test needs a first
    // result that a later run could lose.
    drive([&] { return engine->tempoEstimate().has_value() && !engine->isDetectingTempo(); });
    settle();
    const std::string before = model.tempoDetectHelp();
    run(engine->addTrack(wav("silent.wav", enginetests::spans(8000, {{2.0, 0}})), "quiet", 0, true, false, {}));
    engine->removeTrack(engine->tracks()[0].id); // only the lane without clips is left
    // 100 differs from the tempo found in the clicks, so a second run that wrote the old estimate
    // again would be noticed.
    engine->setBPM(100);
    model.detectTempo();
    // Lets ready work run before the wait, because the wait ends at once if the flag is still
    // down.
    settle();
    drive([&] { return !engine->isDetectingTempo(); });
    settle();
    // The help text still reports the first run's estimate, and the tempo set by hand is not
    // overwritten.
    EXPECT_EQ(model.tempoDetectHelp(), before);
    EXPECT_EQ(engine->tempo().bpm(), 100);
}

} // namespace
} // namespace norvi::editor::viewtests
