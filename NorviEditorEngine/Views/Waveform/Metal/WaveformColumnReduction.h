#pragma once

#include "NorviEditorEngine/Models/Waveform/PeakPyramid.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformColumn.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformTileDescriptor.h"

#include <cstdint>
#include <vector>

namespace norvi::editor {

// The columns of a tile from a channel's pyramid. Column c of a clip starting at source frame
// `sourceSampleOffset` covers frames (k0 + c) * s ..< (k0 + c + 1) * s, k0 = offset / s truncated.
// Shorter than `columnCount` where the audio ends; empty for no columns, no zoom or no levels.
class WaveformColumnReduction {
public:
    static std::vector<WaveformColumn> columns(const WaveformTileDescriptor& descriptor,
                                               const PeakPyramid& pyramid, std::int64_t sourceSampleOffset,
                                               bool includeRMS);
};

} // namespace norvi::editor
