#pragma once

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Views/Timecode/Readout/SelectionLength.h"
#include "NorviEditorEngine/Views/Timecode/Readout/TimecodeReadoutStyle.h"

#include <optional>
#include <string>

namespace norvi::editor {

// What the readout shows beside the running time: the span whose length it shows (the holder's range,
// else the engine's selection) and whether the selection capsule stands. A holder's range counts
// whatever its length; the engine's selection only when it is not empty.
struct TimecodeReadoutContent {
    std::optional<TimeRange> span;
    bool showsSelection = false;
    std::string lengthText; // empty when no capsule stands

    static TimecodeReadoutContent of(const MultiTrackEngine& engine, const SelectionLength& holder,
                                     const TimecodeReadoutStyle& style);
    bool operator==(const TimecodeReadoutContent&) const = default;
};

} // namespace norvi::editor
