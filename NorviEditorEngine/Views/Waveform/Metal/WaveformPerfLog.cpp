/*
 * Sends waveform timing lines to a log channel built on the first call and then reused.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformPerfLog.h"

#include "KadroShared/Core/Utils/LogChannel.h"

namespace norvi::editor {

void logWaveformPerf(std::string_view line) {
    static const kadro::LogChannel channel("NorviEditorEngine", "waveform-perf");
    channel.info(line);
}

} // namespace norvi::editor
