#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// Which point of an imported clip lands on the spot position. Its raw value is the legacy token.
enum class PTSLSpotLocationType : std::uint8_t { start, syncPoint, end };

template <> struct VersionedTokens<PTSLSpotLocationType> {
    using E = PTSLSpotLocationType;
    static constexpr bool rawIsModern = false;
    static constexpr std::array rows{
        VersionedTokenRow<E>{E::start, "Start", "SLType_Start"},
        VersionedTokenRow<E>{E::syncPoint, "SyncPoint", "SLType_SyncPoint"},
        VersionedTokenRow<E>{E::end, "End", "SLType_End"},
    };
};

} // namespace norvi::protools
