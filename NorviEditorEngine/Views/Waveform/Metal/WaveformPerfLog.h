#pragma once

#include <string_view>

namespace norvi::editor {

// An info line on the overlay's "waveform-perf" channel.
void logWaveformPerf(std::string_view line);

} // namespace norvi::editor
