#pragma once

#include <string_view>

namespace norvi::editor {

// An info line on the overlay's "waveform-perf" channel (kept apart from Qt, whose `emit` macro
// clashes with the log channel's header).
void logWaveformPerf(std::string_view line);

} // namespace norvi::editor
