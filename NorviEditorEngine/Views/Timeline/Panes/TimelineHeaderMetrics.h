#pragma once

#include "NorviEditorEngine/Views/Timeline/MultiTrack/ClosedRange.h"

namespace norvi::editor {

// The fixed sizes of the editor's header row and track list, in points.
struct TimelineHeaderMetrics {
    static constexpr double height = 24;
    static constexpr double trackPanelDefaultWidth = 200;
    static constexpr ClosedRange<double> trackPanelWidthRange{160, 400};
    static constexpr double trackPanelResizeHandleWidth = 8;
};

} // namespace norvi::editor
