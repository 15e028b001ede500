#include "NorviEditorEngine/Models/Tempo/TimeSignature.h"

namespace norvi::editor {

TimeSignature::TimeSignature(int beats, int noteValue)
    : beats(beats < 2 ? 1 : beats),
      noteValue(noteValue == 1 || noteValue == 2 || noteValue == 4 || noteValue == 8 || noteValue == 16 ? noteValue : 4) {}

} // namespace norvi::editor
