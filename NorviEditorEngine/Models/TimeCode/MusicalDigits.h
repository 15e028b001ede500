#pragma once
#include "NorviEditorEngine/Models/Tempo/Tempo.h"
#include "NorviEditorEngine/Models/TimeCode/MusicalReadoutModel.h"

namespace norvi::editor {

// The digit columns of a rolling bar.beat.tick readout; a non-finite time reads as 0.
struct MusicalDigits {
    static MusicalReadoutModel model(double atSeconds, const Tempo& tempo);
};

} // namespace norvi::editor
