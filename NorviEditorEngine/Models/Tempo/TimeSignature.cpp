/*
 * Replaces unusable beat counts and note values on construction, and builds the ready-made
 * signatures through the same constructor.
 */
#include "NorviEditorEngine/Models/Tempo/TimeSignature.h"

namespace norvi::editor {

// Bad input is replaced, not rejected: (0, 8) gives 1/8 and (7, 3) gives 7/4.
TimeSignature::TimeSignature(int beats, int noteValue)
    : beats_(beats < 2 ? 1 : beats),
      noteValue_(noteValue == 1 || noteValue == 2 || noteValue == 4 || noteValue == 8 || noteValue == 16 ? noteValue
                                                                                                          : 4) {}

const TimeSignature TimeSignature::common{4, 4};
const std::array<TimeSignature, 8> TimeSignature::presets{
    TimeSignature{4, 4}, TimeSignature{3, 4}, TimeSignature{2, 4}, TimeSignature{6, 8},
    TimeSignature{12, 8}, TimeSignature{9, 8}, TimeSignature{5, 4}, TimeSignature{7, 8}};

std::string TimeSignature::label() const {
    return std::to_string(beats_) + "/" + std::to_string(noteValue_);
}

} // namespace norvi::editor
