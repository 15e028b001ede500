#pragma once

namespace norvi::editor {

// `full` adds the RMS core to the min/max body.
enum class WaveformRenderMode { minMax, full };

} // namespace norvi::editor
