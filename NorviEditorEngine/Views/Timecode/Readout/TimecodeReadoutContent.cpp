/*
 * Works out the readout's span, capsule visibility and length text from the holder's range and the
 * engine's selection, keeping no state between calls.
 */
#include "NorviEditorEngine/Views/Timecode/Readout/TimecodeReadoutContent.h"

#include "NorviEditorEngine/Models/TimeCode/Timecode.h"

namespace norvi::editor {

TimecodeReadoutContent TimecodeReadoutContent::of(const MultiTrackEngine& engine, const SelectionLength& holder,
                                                  const TimecodeReadoutStyle& style) {
    TimecodeReadoutContent out;
    const auto& held = holder.range();
    const auto& selected = engine.selection();
    out.span = held ? held : selected;
    // With the style's showsSelection off, span is still filled in, but lengthText stays empty.
    out.showsSelection = style.showsSelection && (held || (selected && selected->end > selected->start));
    if (out.showsSelection && out.span)
        out.lengthText = Timecode::string(out.span->end - out.span->start, style.format);
    return out;
}

} // namespace norvi::editor
