#pragma once
#include <cstdint>
#include <string>

namespace standin {

// A marker or a stored selection, its times in samples.
struct StandInMemoryLocation {
    std::int64_t number = 0;
    std::string name{};
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool isMarker = true;
    std::string trackName{}; // empty for a marker of the ruler
    std::int64_t colorIndex = 0;
    std::string comment{};

    bool operator==(const StandInMemoryLocation&) const = default;
};

} // namespace standin
