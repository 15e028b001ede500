/*
 * Converts seconds to beats and to a bar, beat and tick position, counting times before zero as
 * zero.
 */
#include "NorviEditorEngine/Models/Tempo/Tempo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace norvi::editor {

// NaN, infinite and sub-1 tempos all become 1, so `bpm_` is finite and at least 1.
Tempo::Tempo(double bpm, TimeSignature signature)
    : bpm_(std::isfinite(bpm) && bpm >= 1 ? bpm : 1), signature_(signature) {}

Tempo::Tempo(double bpm, int beatsPerBar) : Tempo(bpm, TimeSignature(beatsPerBar, 4)) {}

double Tempo::beats(double atSeconds) const noexcept {
    return std::max(atSeconds, 0.0) / secondsPerBeat();
}

Tempo::Position Tempo::position(double atSeconds) const noexcept {
    const std::int64_t perBeat = ticksPerBeat();
    const double exact = std::max(atSeconds, 0.0) / secondsPerBeat() * double(perBeat);
    // NaN counts as 0; beyond the integer range the position saturates.
    const std::int64_t ticks = std::isnan(exact) ? 0
                               : exact >= 9.0e18 ? std::int64_t(9.0e18)
                                                 : std::int64_t(std::llround(exact));
    // Rounding to whole ticks comes before the split, so a time just short of a beat carries into
    // the next one. Bars and beats count from 1, ticks from 0: with 4 beats per bar, 5 total beats
    // give bar 2, beat 2.
    const std::int64_t totalBeats = ticks / perBeat;
    return {int(totalBeats / signature_.beats() + 1), int(totalBeats % signature_.beats() + 1),
            int(ticks % perBeat)};
}

std::string Tempo::string(double atSeconds) const {
    const Position p = position(atSeconds);
    char text[48];
    std::snprintf(text, sizeof text, "%d|%d|%03d", p.bar, p.beat, p.tick);
    return text;
}

} // namespace norvi::editor
