/*
 * Turns engine state and the bar's inputs into plain descriptions of controls, and turns clicks,
 * choices and typed text back into engine calls. The describing methods read the engine afresh,
 * while the acting ones change the engine or write through the zoom bindings without touching a
 * widget. Menus hand a choice back as an index into the same fixed array they were built from. The
 * measured width kept here narrows the grid menus and hides the tempo caption below the
 * breakpoint.
 */
#include "NorviEditorEngine/Views/ControlBar/Bar/ControlBarModel.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "NorviEditorEngine/Models/Tempo/GridDivision.h"
#include "NorviEditorEngine/Models/Tempo/TimeSignature.h"
#include "NorviEditorEngine/Models/Timeline/SecondsGrid.h"
#include "NorviEditorEngine/Views/ControlBar/EditorControlFrames.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace norvi::editor {

namespace {

BarControl button(std::string symbol, std::string help, bool disabled, bool destructive = false) {
    BarControl out;
    out.symbol = std::move(symbol);
    // Copied before the next line moves `help` away; in the other order the label would be taken
    // from a moved-from string.
    out.accessibilityLabel = help;
    out.help = std::move(help);
    out.disabled = disabled;
    out.destructive = destructive;
    return out;
}

// A menu of `choices` that shows `label` on the bar and reads `value`; a choice is ticked where
// `isCurrent` holds for it.
template <class Choice, std::size_t N, class IsCurrent>
BarMenu choiceMenu(const char* help, std::string label, double width, std::string value,
                   const std::array<Choice, N>& choices, IsCurrent isCurrent) {
    BarMenu out;
    out.label = std::move(label);
    out.width = width;
    out.help = out.accessibilityLabel = help;
    out.accessibilityValue = std::move(value);
    // Items keep the order of `choices`, which lets the choose methods index the same array. When
    // no choice is current nothing is ticked, though the label still shows the value.
    for (const Choice& choice : choices)
        out.items.push_back({choice.label(), isCurrent(choice)});
    return out;
}

std::string rounded(double value) {
    return std::to_string(std::llround(value)); // halves away from zero
}

} // namespace

ControlBarModel::ControlBarModel(MultiTrackEngine& engine, Inputs inputs)
    : engine_(engine), inputs_(std::move(inputs)) {
    // From here on the interval is finite and not negative, so 0 is the one setting that disables
    // both Back and Forward by itself.
    inputs_.seekInterval = sanitizedSeekInterval(inputs_.seekInterval);
}

double ControlBarModel::sanitizedSeekInterval(double seconds) {
    // Tested first because NaN fails `seconds < 0` and would otherwise pass through unchanged.
    if (!std::isfinite(seconds)) return 10;
    return seconds < 0 ? 0 : seconds;
}

bool ControlBarModel::noteBarWidth(double width) {
    // The negated test also rejects NaN. An unchanged width returns false, which lets the caller
    // skip a refresh.
    if (!(width > 0) || width == barWidth_) return false;
    barWidth_ = width;
    return true;
}

// Layout

std::vector<BarSegment> ControlBarModel::leadingSegments() const {
    if (!inputs_.enableMarkers) return {};
    return {BarSegment::markers};
}

std::vector<BarSegment> ControlBarModel::trailingSegments() const {
    std::vector<BarSegment> out{BarSegment::snap};
    // The grid mode picks one grid control or the other, so the two never stand in the row
    // together; tempo appears only with the musical grid.
    if (engine_.gridMode() == MultiTrackEngine::GridMode::musical) {
        out.push_back(BarSegment::tempo);
        out.push_back(BarSegment::gridResolution);
    } else {
        out.push_back(BarSegment::secondsGrid);
    }
    if (inputs_.showsZoomSliders) out.push_back(BarSegment::zoom);
    if (inputs_.hasAccessory) out.push_back(BarSegment::accessory);
    return out;
}

std::string ControlBarModel::frameName(BarSegment segment) {
    switch (segment) {
    case BarSegment::transport: return EditorControlFrameName::transport;
    case BarSegment::lcd: return EditorControlFrameName::lcd;
    case BarSegment::tempo: return EditorControlFrameName::tempo;
    // Both grid segments can share one frame name because `trailingSegments` puts just one of them
    // in the row.
    case BarSegment::gridResolution:
    case BarSegment::secondsGrid: return EditorControlFrameName::grid;
    case BarSegment::accessory: return EditorControlFrameName::accessory;
    case BarSegment::markers:
    case BarSegment::snap:
    case BarSegment::zoom: return {};
    }
    return {};
}

// Markers

std::vector<BarControl> ControlBarModel::markerButtons() const {
    // Read once so that both lookups judge the same instant. The buttons are returned in the order
    // in which the widget side pairs them with its marker roles, so a change here needs the same
    // change there.
    const double now = engine_.currentTime();
    return {button("mappin", "Add marker", false),
            button("chevron.backward.2", "Previous marker", !engine_.previousMarkerTime(now)),
            button("chevron.forward.2", "Next marker", !engine_.nextMarkerTime(now)),
            button("mappin.slash", "Delete nearest marker", engine_.markers().empty(), true)};
}

void ControlBarModel::addMarker() { engine_.addMarker(engine_.currentTime()); }

void ControlBarModel::previousMarker() {
    // The time is looked up again at the click, since playback may have moved on after the button
    // was described; with no earlier marker nothing happens.
    if (const auto time = engine_.previousMarkerTime(engine_.currentTime())) engine_.seek(*time);
}

void ControlBarModel::nextMarker() {
    if (const auto time = engine_.nextMarkerTime(engine_.currentTime())) engine_.seek(*time);
}

void ControlBarModel::deleteNearestMarker() { engine_.removeNearestMarker(engine_.currentTime()); }

std::optional<BarControl> ControlBarModel::deleteClipButton() const {
    // The button needs the accessory segment to stand in, so without an accessory a selected clip
    // gives no button.
    if (!inputs_.hasAccessory || !engine_.selectedClipID()) return std::nullopt;
    return button("trash", "Delete Clip", false, true);
}

void ControlBarModel::deleteClip() {
    if (const auto id = engine_.selectedClipID()) engine_.deleteClip(*id);
}

// Zoom

double ControlBarModel::sliderValue(const ClosedRange<double>& range, double fraction) {
    // For the range 10 to 1000, a fraction of 0.5 gives 10 + 0.5 * 990 = 505; fractions outside 0
    // to 1 land on a bound.
    return range.lower + std::clamp(fraction, 0.0, 1.0) * (range.upper - range.lower);
}

double ControlBarModel::sliderFraction(const ClosedRange<double>& range, double value) {
    const double span = range.upper - range.lower;
    // An empty or reversed range reports 0 instead of dividing by a span that is not positive.
    if (!(span > 0)) return 0;
    return std::clamp((value - range.lower) / span, 0.0, 1.0);
}

void ControlBarModel::setZoomFraction(double fraction) {
    inputs_.pointsPerSecond.set(sliderValue(inputs_.zoomRange, fraction));
}

void ControlBarModel::setTrackHeightFraction(double fraction) {
    inputs_.verticalZoom.set(sliderValue(inputs_.verticalZoomRange, fraction));
}

// Transport

std::string ControlBarModel::formattedSeekInterval() const {
    // The shortest form drops needless digits and follows the locale: 5 reads "5", while 2.5 reads
    // "2.5" or "2,5".
    return QLocale().toString(inputs_.seekInterval, 'g', QLocale::FloatingPointShortest).toStdString();
}

std::vector<BarControl> ControlBarModel::transportControls() const {
    const bool playing = engine_.isPlaying();
    const double now = engine_.currentTime();
    const double step = inputs_.seekInterval;
    const std::string interval = formattedSeekInterval();
    // Looping is offered only with a selection, and the help text tells the user why the button is
    // disabled otherwise.
    BarControl loop = button("repeat", engine_.selection() ? "Loop" : "Loop — select a range first",
                             !engine_.selection());
    loop.isOn = engine_.isLooping();
    // The order is fixed: the widget side pairs these with its transport roles by position. Back
    // is disabled at time 0 and Forward once the time reaches the timeline's duration.
    return {button("stop.fill", "Stop", !playing),
            button("backward.fill", "Back " + interval + " seconds", step <= 0 || now <= 0),
            button(playing ? "pause.fill" : "play.fill", playing ? "Pause" : "Play", false),
            button("forward.fill", "Forward " + interval + " seconds",
                   step <= 0 || engine_.timelineDuration() <= now),
            loop};
}

void ControlBarModel::stop() { engine_.stop(); }

void ControlBarModel::back() {
    if (std::isfinite(inputs_.seekInterval)) engine_.seekBy(-inputs_.seekInterval);
}

void ControlBarModel::playPause() {
    if (engine_.isPlaying())
        engine_.pause();
    else
        engine_.play();
}

void ControlBarModel::forward() {
    if (std::isfinite(inputs_.seekInterval)) engine_.seekBy(inputs_.seekInterval);
}

void ControlBarModel::setLooping(bool) {
    // Flipped first, so the checks below see the new state: switching off, or having no selection,
    // leaves the playhead where it is.
    engine_.toggleLooping();
    const auto range = engine_.selection();
    if (!engine_.isLooping() || !range) return;
    const double now = engine_.currentTime();
    // The end is exclusive. For a selection from 4 to 8, a playhead at 5 stays, while one at 8 or
    // at 3 goes to 4.
    if (now < range->start || now >= range->end) engine_.seek(range->start);
}

// Snap and the seconds grid

BarControl ControlBarModel::snapSwitch() const {
    const double interval = engine_.gridLineInterval();
    BarControl out = button("rectangle.split.3x3", "Snap to grid", interval == 0);
    // An interval of 0 leaves nothing to snap to, so the switch reads off even while the engine
    // has snapping enabled.
    out.isOn = engine_.isSnapEnabled() && interval > 0;
    return out;
}

void ControlBarModel::setSnap(bool) { engine_.toggleSnap(); }

std::string ControlBarModel::secondsGridLabel(double interval) { return SecondsGrid::label(interval); }

BarMenu ControlBarModel::secondsGridMenu() const {
    // A spacing is ticked on exact equality with this value; an interval that matches none of the
    // cases still appears in the label.
    const double interval = engine_.snapInterval();
    const std::string value = secondsGridLabel(interval);
    return choiceMenu("Grid resolution", gridMenuLabel(value), menuWidth(), value, SecondsGrid::allCases,
                      [interval](const SecondsGrid& spacing) { return interval == spacing.seconds(); });
}

void ControlBarModel::chooseSpacing(std::size_t index) {
    // An index past the end is ignored, so the array is never read out of bounds.
    if (index < SecondsGrid::allCases.size()) engine_.setSnapInterval(SecondsGrid::allCases[index].seconds());
}

// The musical grid and the tempo segment

BarMenu ControlBarModel::gridResolutionMenu() const {
    const GridDivision current = engine_.gridDivision();
    return choiceMenu("Grid resolution", gridMenuLabel(current.label()), menuWidth(), current.label(),
                      GridDivision::noteValues,
                      [&current](const GridDivision& division) { return division == current; });
}

void ControlBarModel::chooseDivision(std::size_t index) {
    if (index < GridDivision::noteValues.size()) engine_.setGridDivision(GridDivision::noteValues[index]);
}

BarMenu ControlBarModel::timeSignatureMenu() const {
    const TimeSignature current = engine_.tempo().signature();
    return choiceMenu("Time signature", current.label(), 52, current.label(), TimeSignature::presets,
                      [&current](const TimeSignature& preset) { return preset == current; });
}

void ControlBarModel::chooseSignature(std::size_t index) {
    if (index < TimeSignature::presets.size()) engine_.setTimeSignature(TimeSignature::presets[index]);
}

std::string ControlBarModel::tempoText() const { return rounded(engine_.tempo().bpm()); }

std::string ControlBarModel::tempoAccessibilityValue() const { return tempoText() + " BPM"; }

std::optional<double> ControlBarModel::parseTempo(std::string_view text) {
    const QString trimmed = QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
    const std::string digits = trimmed.toStdString();
    int value = 0;
    // `end` must reach the end of the trimmed text, which makes trailing characters an error. "
    // 120 " gives 120; "120.5" stops at the point and is refused, and "+120" fails because
    // `from_chars` takes no plus sign. Numbers too large for an int come back as an error.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Negative numbers parse as integers, so this range test is what refuses "-5", along with "0"
    // and "1000".
    if (value < 1 || value > 999) return std::nullopt;
    return double(value);
}

bool ControlBarModel::commitTempo(std::string_view text) {
    const auto bpm = parseTempo(text);
    if (!bpm) return false;
    engine_.setBPM(*bpm);
    return true;
}

// Tempo detection

std::string ControlBarModel::tempoDetectHelp(const std::optional<TempoEstimate>& estimate) {
    // No estimate yet gives the plain invitation; afterwards the help carries the rounded tempo
    // and its confidence.
    if (!estimate) return "Detect Tempo from the loaded audio";
    return "Detect Tempo — found " + rounded(estimate->bpm) + " BPM (" +
           std::string(label(estimate->confidenceLevel())) + " confidence)";
}

BarControl ControlBarModel::tempoDetectButton() const {
    BarControl out = button("wand.and.stars", tempoDetectHelp(), engine_.tracks().empty());
    out.secondary = true;
    // Replaces the label that `button` copied from the help, so the accessible name stays short
    // and does not change with the estimate.
    out.accessibilityLabel = isDetectingTempo() ? "Detecting Tempo" : "Detect Tempo";
    return out;
}

void ControlBarModel::detectTempo() {
    kadro::spawn(kadro::MainExecutor::get(), engine_.detectTempo(true), "tempo detection from the bar");
}

} // namespace norvi::editor
