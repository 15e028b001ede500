#pragma once
#include <array>
#include <string>

namespace norvi::editor {

// Beats per bar over the note value that counts one beat. Always valid: every value passes the
// initialiser's rules.
class TimeSignature {
public:
    // 4/4.
    TimeSignature() = default;
    // Beats below 2 become 1; a note value other than 1, 2, 4, 8 or 16 becomes 4.
    TimeSignature(int beats, int noteValue);

    static const TimeSignature common;
    static const std::array<TimeSignature, 8> presets; // 4/4, 3/4, 2/4, 6/8, 12/8, 9/8, 5/4, 7/8

    int beats() const noexcept { return beats_; }
    int noteValue() const noexcept { return noteValue_; }

    std::string label() const; // "6/8"
    // 6/8, 9/8, 12/8 ...: a note value of 8 and more than 3 beats in threes (3/8 is simple).
    bool isCompound() const noexcept { return noteValue_ == 8 && beats_ > 3 && beats_ % 3 == 0; }
    double quartersPerBeat() const noexcept { return 4.0 / noteValue_; }
    double quartersPerBar() const noexcept { return quartersPerBeat() * beats_; }
    // A dotted quarter in compound signatures, else one beat.
    double quartersPerPulse() const noexcept { return isCompound() ? 1.5 : quartersPerBeat(); }
    int pulsesPerBar() const noexcept { return isCompound() ? beats_ / 3 : beats_; }
    int subdivisionsPerPulse() const noexcept { return isCompound() ? 3 : 2; }

    bool operator==(const TimeSignature&) const = default;

private:
    int beats_ = 4;
    int noteValue_ = 4;
};

} // namespace norvi::editor

template <> struct std::hash<norvi::editor::TimeSignature> {
    std::size_t operator()(const norvi::editor::TimeSignature& s) const noexcept {
        return std::size_t(s.beats()) * 31 + std::size_t(s.noteValue());
    }
};
