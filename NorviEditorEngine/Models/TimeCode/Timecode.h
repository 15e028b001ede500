#pragma once
#include "NorviEditorEngine/Models/TimeCode/TimeCodeLayout.h"
#include "NorviEditorEngine/Models/TimeCode/TimecodeFormat.h"

#include <string>

namespace norvi::editor {

// Minutes, seconds and a fraction of a time; times before 0, and non-finite ones, read as 0.
struct Timecode {
    // Rounded to the format's unit first, so 59.999 s in hundredths reads 1:00.00.
    static TimeCodeLayout components(double from, TimecodeFormat format);
    // "1:05.50" or "1:05.500".
    static std::string string(double from, TimecodeFormat format);
};

} // namespace norvi::editor
