#pragma once
#include "NorviProToolsKit/Envelope/PTSLEnumSpellings.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <string>

namespace norvi::protools {

// One memory location or marker; `number` is its identity.
struct PTSLMemoryLocation {
    std::int64_t number = 0;
    std::string name;
    std::string startTime; // as Pro Tools writes it
    std::string endTime;
    bool isMarker = false;
    std::string trackName; // empty when the marker belongs to no track
    std::int64_t colorIndex = 0;

    bool operator==(const PTSLMemoryLocation&) const = default;

    // A GetMemoryLocations entry; never fails: what does not read is 0, empty or false.
    // `numbering` is the host's: a 2024 host's zero, which it may leave out, is a marker.
    static PTSLMemoryLocation fromEntry(const kadro::Json& entry, PTSLEnumSpellings::Numbering numbering);
};

} // namespace norvi::protools
