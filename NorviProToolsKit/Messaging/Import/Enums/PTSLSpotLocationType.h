#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// Which point of an imported clip lands on the spot position. Its raw value is the legacy token.
enum class PTSLSpotLocationType : std::uint8_t { start, syncPoint, end };

template <>
struct VersionedTokens<PTSLSpotLocationType> : VersionedTokenTable<PTSLSpotLocationType, RawToken::legacy> {
    static constexpr std::array rows{
        Row{E::start, "Start", "SLType_Start"},
        Row{E::syncPoint, "SyncPoint", "SLType_SyncPoint"},
        Row{E::end, "End", "SLType_End"},
    };
};

} // namespace norvi::protools
