#pragma once

namespace norvi::editor {

// One column of a peak envelope: the lowest and highest sample value it covers.
struct WaveformPeak {
    float min = 0;
    float max = 0;

    bool operator==(const WaveformPeak&) const = default;
};

} // namespace norvi::editor
