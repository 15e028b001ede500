/*
 * Computes the ruler's marks for the visible stretch of the timeline. Both kinds of ruler pick the
 * first step of an ascending ladder that is wide enough at the current zoom, turn the visible
 * edges into whole step indexes, and derive each tick from its index. Seconds ticks stop at the
 * total duration, while musical ticks run to the visible edge.
 */
#include "NorviEditorEngine/Models/Timeline/TimeRuler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace norvi::editor {

namespace {

// Must stay ascending, since step() returns the first entry that is long enough.
constexpr std::array<double, 19> secondsLadder{0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,   2,    5,   10,
                                               15,   30,   60,   120, 300, 600, 900, 1800, 3600};

// Times whose whole seconds do not fit 64 bits, or that are not finite, read as 0.
double labelled(double seconds) {
    return std::isfinite(seconds) && std::fabs(seconds) < 9.2e18 ? seconds : 0;
}

// Beats per step: one beat, then one to 64 bars.
std::array<std::int64_t, 8> musicalStepBeats(std::int64_t beatsPerBar) {
    // At least one beat per bar keeps every step positive, as the caller divides by the step's
    // width.
    const std::int64_t b = std::max<std::int64_t>(beatsPerBar, 1);
    return {1, b, 2 * b, 4 * b, 8 * b, 16 * b, 32 * b, 64 * b};
}

// The whole indexes from ceil(from) to floor(to), at least 0; none when either is unusable.
bool indexRange(double from, double to, std::int64_t& first, std::int64_t& last) {
    // A NaN start survives std::max, because its comparison is false, and is rejected by the
    // finite test below.
    const double f = std::max(std::ceil(from), 0.0), l = std::floor(to);
    // The upper limit lies just under the 64-bit maximum, so both casts are in range; first is
    // covered because it is not above last.
    if (!std::isfinite(f) || !std::isfinite(l) || l < f || l > 9.2e18) return false;
    first = std::int64_t(f);
    last = std::int64_t(l);
    return true;
}

} // namespace

double TimeRuler::step(double pointsPerSecond, double minimumSpacing) {
    if (!(pointsPerSecond > 0)) return secondsLadder.back();
    // With 80 points of spacing at 100 points per second, 0.8 s is needed, so the 1 s step is
    // chosen.
    const double needed = minimumSpacing / pointsPerSecond;
    for (const double s : secondsLadder)
        if (!(s < needed)) return s;
    return secondsLadder.back();
}

std::string TimeRuler::label(double forSeconds, double step) {
    const double time = labelled(forSeconds);
    const auto whole = std::int64_t(time);
    const long long minutes = whole / 60, seconds = whole % 60;
    char text[64];
    // The decimals follow the step so that neighbouring labels differ: 65.5 s reads 1:05 at step
    // 1, 1:05.5 at 0.5 and 1:05.50 at 0.05.
    if (step >= 1)
        std::snprintf(text, sizeof text, "%lld:%02lld", minutes, seconds);
    else if (step >= 0.1)
        std::snprintf(text, sizeof text, "%lld:%04.1f", minutes, time - 60.0 * double(minutes));
    else
        std::snprintf(text, sizeof text, "%lld:%05.2f", minutes, time - 60.0 * double(minutes));
    return text;
}

std::vector<TimeRuler::Tick> TimeRuler::ticks(double visibleStartX, double visibleWidth,
                                              double pointsPerSecond, double totalDuration,
                                              double minimumSpacing) {
    if (!(pointsPerSecond > 0) || !(visibleWidth > 0)) return {};
    const double s = step(pointsPerSecond, minimumSpacing);
    // The view's right edge in seconds, cut at the total duration.
    const double end = std::min(totalDuration, (visibleStartX + visibleWidth) / pointsPerSecond);
    std::int64_t first = 0, last = 0;
    // Dividing by the step gives indexes. A view from 2.5 s to 6.5 s at step 1 runs from index 3
    // to 6. The negated test also turns away a NaN end.
    if (!(end >= 0) || !indexRange(visibleStartX / pointsPerSecond / s, end / s, first, last)) return {};
    std::vector<Tick> out;
    for (std::int64_t k = first; k <= last; ++k) {
        // Multiplied from the index rather than summed step by step, so rounding errors do not
        // build up along the ruler.
        const double seconds = double(k) * s;
        out.push_back({pointsPerSecond * seconds, seconds, label(seconds, s)});
    }
    return out;
}

std::vector<TimeRuler::MusicalTick> TimeRuler::musicalTicks(double visibleStartX, double visibleWidth,
                                                            double pointsPerSecond, const Tempo& tempo,
                                                            double minimumSpacing) {
    if (!(pointsPerSecond > 0) || !(visibleWidth > 0)) return {};
    const double spb = tempo.secondsPerBeat();
    const double beatWidth = pointsPerSecond * spb;
    if (!(beatWidth > 0)) return {};
    const std::int64_t beats = std::max(tempo.beatsPerBar(), 1);
    const auto ladder = musicalStepBeats(beats);
    // The widest step, 64 bars, stays in force when no entry reaches the minimum spacing.
    std::int64_t stepBeats = ladder.back();
    for (const auto entry : ladder)
        if (double(entry) * beatWidth >= minimumSpacing) {
            // At 120 BPM in 4/4 and 50 points per second a beat is 25 points wide. For a spacing
            // of 60 one beat is too narrow, so the step becomes one bar of 100 points.
            stepBeats = entry;
            break;
        }
    const double stepWidth = double(stepBeats) * beatWidth;
    std::int64_t first = 0, last = 0;
    if (!indexRange(visibleStartX / stepWidth, (visibleStartX + visibleWidth) / stepWidth, first, last))
        return {};
    std::vector<MusicalTick> out;
    for (std::int64_t k = first; k <= last; ++k) {
        // Beats count from 0 here and from 1 in the label: in 4/4, n = 5 is bar 2, beat 2, shown
        // as "2.2".
        const std::int64_t n = stepBeats * k;
        const std::int64_t bar = n / beats + 1, beatInBar = n % beats;
        // Steps of a whole bar or more land on first beats, so the bar number is enough.
        const std::string label = stepBeats < beats
                                      ? std::to_string(bar) + "." + std::to_string(beatInBar + 1)
                                      : std::to_string(bar);
        out.push_back({double(n) * beatWidth, spb * double(n), label, beatInBar == 0});
    }
    return out;
}

} // namespace norvi::editor
