/*
 * Supplies the readout's default font by asking FixedFont for its face at size 17.
 */
#include "NorviEditorEngine/Views/Timecode/Readout/TimecodeReadoutStyle.h"

#include "NorviEditorEngine/Views/Ink/FixedFont.h"

namespace norvi::editor {

QFont TimecodeReadoutStyle::defaultFont() {
    constexpr int title2PointSize = 17;
    return FixedFont::pixels(title2PointSize);
}

} // namespace norvi::editor
