#pragma once
#include "NorviEditorEngine/Models/Tempo/TimeSignature.h"

#include <string>

namespace norvi::editor {

// A tempo in quarter notes per minute with its time signature; 480 ticks per quarter note. Always
// valid: the BPM is finite and at least 1.
class Tempo {
public:
    static constexpr int ticksPerQuarter = 480;

    // Bar and beat count from 1, the tick from 0 within the beat.
    struct Position {
        int bar = 1;
        int beat = 1;
        int tick = 0;
        bool operator==(const Position&) const = default;
    };

    Tempo() = default; // 120 BPM in 4/4
    // A BPM below 1 or not a finite number becomes 1 (+infinity stays unusable, so it becomes 1 too).
    Tempo(double bpm, TimeSignature signature);
    // `beatsPerBar`/4.
    Tempo(double bpm, int beatsPerBar);

    double bpm() const noexcept { return bpm_; }
    const TimeSignature& signature() const noexcept { return signature_; }
    int beatsPerBar() const noexcept { return signature_.beats(); }

    double secondsPerQuarter() const noexcept { return 60 / bpm_; }
    double secondsPerBeat() const noexcept { return signature_.quartersPerBeat() * secondsPerQuarter(); }
    double secondsPerBar() const noexcept { return signature_.beats() * secondsPerBeat(); }
    double secondsPerPulse() const noexcept { return secondsPerQuarter() * signature_.quartersPerPulse(); }
    int ticksPerBeat() const noexcept { return 4 * ticksPerQuarter / signature_.noteValue(); }

    // Fractional beats from the timeline start; times before 0 count as 0.
    double beats(double atSeconds) const noexcept;
    double seconds(double atBeats) const noexcept { return atBeats * secondsPerBeat(); }
    // The nearest tick's bar, beat and tick.
    Position position(double atSeconds) const noexcept;
    // "bar|beat|tick" with three tick digits: "3|2|240".
    std::string string(double atSeconds) const;

    bool operator==(const Tempo&) const = default;

private:
    double bpm_ = 120;
    TimeSignature signature_;
};

} // namespace norvi::editor
