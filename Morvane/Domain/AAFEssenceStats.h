#pragma once
#include <cstdint>
#include <set>

namespace morvane {

// What the essence walk learns about the audio a timeline uses.
struct AAFEssenceStats {
    std::set<std::int64_t> sampleRates;   // of the first embedded essence format found (at most one)
    std::set<std::int64_t> bitDepths;     // of that same format (at most one)
    std::set<std::int64_t> fallbackRates; // audio sampling rates of essence descriptors, whole hertz

    bool operator==(const AAFEssenceStats&) const = default;
};

} // namespace morvane
