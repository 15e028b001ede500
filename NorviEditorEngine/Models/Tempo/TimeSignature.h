#pragma once

namespace norvi::editor {

// Beats per bar over the note value that counts one beat.
struct TimeSignature {
    int beats = 4;
    int noteValue = 4;

    TimeSignature() = default;
    // Beats below 2 become 1; a note value other than 1, 2, 4, 8 or 16 becomes 4.
    TimeSignature(int beats, int noteValue);

    // 6/8, 9/8, 12/8 ...: a note value of 8 and more than 3 beats in threes (3/8 is simple).
    bool isCompound() const noexcept { return noteValue == 8 && beats > 3 && beats % 3 == 0; }

    bool operator==(const TimeSignature&) const = default;
};

} // namespace norvi::editor
