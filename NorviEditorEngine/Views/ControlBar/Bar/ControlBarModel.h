#pragma once

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Models/TimeCode/TimecodeFormat.h"
#include "NorviEditorEngine/Views/ControlBar/Bar/BarControl.h"
#include "NorviEditorEngine/Views/ControlBar/Binding.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ClosedRange.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvi::editor {

// Everything the control bar shows and does, derived from the engine and the bar's inputs at each
// call: which segments stand in the row, every control's symbol, help, enablement and switch state,
// the menus with their check marks, the tempo field's text and parse, and the compact flag of the
// measured width. Holds no engine state of its own; the widgets render it. Main thread only.
class ControlBarModel {
public:
    struct Inputs {
        Binding<double> pointsPerSecond = Binding<double>::constant(100);
        ClosedRange<double> zoomRange{10, 1000};
        Binding<TimecodeFormat> timecodeFormat = Binding<TimecodeFormat>::constant(TimecodeFormat::centiseconds);
        Binding<double> verticalZoom = Binding<double>::constant(1);
        ClosedRange<double> verticalZoomRange{0.5, 3};
        bool showsZoomSliders = true;
        bool enableMarkers = true;
        double seekInterval = 5; // seconds; sanitised when the model is made
        // Kept for the embedder; no control calls it.
        std::function<void()> onZoomToSelection;
        // Whether the embedder supplied controls of its own (the accessory segment stands only then).
        bool hasAccessory = false;
    };

    static constexpr double compactBreakpoint = 760;
    static constexpr double zoomSliderWidth = 150;
    static constexpr double trackHeightSliderWidth = 90;

    ControlBarModel(MultiTrackEngine& engine, Inputs inputs);

    // Not finite: 10; negative: 0; anything else as it is.
    static double sanitizedSeekInterval(double seconds);

    MultiTrackEngine& engine() const noexcept { return engine_; }
    const Inputs& inputs() const noexcept { return inputs_; }
    double seekInterval() const noexcept { return inputs_.seekInterval; }

    // The measured visible width: 0 until measured, then every positive change; true when stored.
    double barWidth() const noexcept { return barWidth_; }
    bool noteBarWidth(double width);
    bool isCompact() const noexcept { return barWidth_ > 0 && barWidth_ < compactBreakpoint; }

    // The row: leading group, then transport and LCD between the two spacers, then the trailing group.
    std::vector<BarSegment> leadingSegments() const;
    static std::vector<BarSegment> centreSegments() { return {BarSegment::transport, BarSegment::lcd}; }
    std::vector<BarSegment> trailingSegments() const;
    // The control frame a segment reports ("" for none); the trailing group reports "trailing".
    static std::string frameName(BarSegment segment);

    // Markers: add, previous, next, delete nearest.
    std::vector<BarControl> markerButtons() const;
    void addMarker();
    void previousMarker();
    void nextMarker();
    void deleteNearestMarker();
    // Shown in the accessory segment while a clip is selected.
    std::optional<BarControl> deleteClipButton() const;
    void deleteClip();

    // Zoom sliders: linear between the range's bounds.
    static double sliderValue(const ClosedRange<double>& range, double fraction);
    static double sliderFraction(const ClosedRange<double>& range, double value);
    void setZoomFraction(double fraction);
    void setTrackHeightFraction(double fraction);

    // Transport: stop, back, play/pause, forward, loop.
    std::string formattedSeekInterval() const;
    std::vector<BarControl> transportControls() const;
    void stop();
    void back();
    void playPause();
    void forward();
    // Whatever value is passed, flips looping; switched on away from the selection, seeks to its start.
    void setLooping(bool);

    // Snap and the seconds grid.
    BarControl snapSwitch() const;
    void setSnap(bool); // flips snapping, whatever value is passed
    BarMenu secondsGridMenu() const;
    void chooseSpacing(std::size_t index);
    // "Off" for 0 or less, else "%g s".
    static std::string secondsGridLabel(double interval);

    // The musical grid and the tempo segment.
    double menuWidth() const noexcept { return isCompact() ? 62 : 88; }
    static std::string gridMenuLabel(const std::string& value) { return "Grid " + value; }
    BarMenu gridResolutionMenu() const;
    void chooseDivision(std::size_t index);
    BarMenu timeSignatureMenu() const;
    void chooseSignature(std::size_t index);
    std::string tempoText() const;
    std::string tempoAccessibilityValue() const;
    bool showsTempoCaption() const noexcept { return !isCompact(); }
    // Whole numbers 1 ... 999 only.
    static std::optional<double> parseTempo(std::string_view text);
    // Sets the tempo when the text parses; false, changing nothing, otherwise.
    bool commitTempo(std::string_view text);

    // Tempo detection.
    bool isDetectingTempo() const { return engine_.isDetectingTempo(); }
    std::string tempoDetectHelp() const { return tempoDetectHelp(engine_.tempoEstimate()); }
    static std::string tempoDetectHelp(const std::optional<TempoEstimate>& estimate);
    BarControl tempoDetectButton() const;
    // Starts a detection that applies its estimate, on the main executor; returns at once.
    void detectTempo();

private:
    MultiTrackEngine& engine_;
    Inputs inputs_;
    double barWidth_ = 0;
};

} // namespace norvi::editor
