#pragma once

#include "NorviEditorEngine/Views/Timecode/TimecodeLayerView.h"

namespace norvi::editor {

// Where a rolling time display gets its clock and its tick source; empty members take the continuous
// clock and the screen's display driver.
struct TimecodeDisplayEnvironment {
    std::shared_ptr<kadro::Clock> clock;
    TimecodeLayerView::DriverFactory makeDriver;
};

} // namespace norvi::editor
