#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// Where on the timeline imported media is placed. Its raw value is the legacy token.
enum class PTSLMediaLocation : std::uint8_t { sessionStart, songStart, selection, spot, none };

template <>
struct VersionedTokens<PTSLMediaLocation> : VersionedTokenTable<PTSLMediaLocation, RawToken::legacy> {
    static constexpr std::array rows{
        Row{E::sessionStart, "ML_SessionStart", "MLocation_SessionStart"},
        Row{E::songStart, "ML_SongStart", "MLocation_SongStart"},
        Row{E::selection, "ML_Selection", "MLocation_Selection"},
        Row{E::spot, "ML_Spot", "MLocation_Spot"},
        Row{E::none, "ML_None", "MLocation_None"},
    };
};

} // namespace norvi::protools
