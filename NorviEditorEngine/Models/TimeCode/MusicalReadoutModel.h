#pragma once
#include <vector>

namespace norvi::editor {

// The decimal digits of a bar.beat.tick readout, most significant first.
struct MusicalReadoutModel {
    std::vector<int> bars;
    std::vector<int> beats;
    std::vector<int> ticks;
    bool operator==(const MusicalReadoutModel&) const = default;
};

} // namespace norvi::editor
