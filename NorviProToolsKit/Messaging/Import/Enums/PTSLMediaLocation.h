#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// Where on the timeline imported media is placed. Its raw value is the legacy token.
enum class PTSLMediaLocation : std::uint8_t { sessionStart, songStart, selection, spot, none };

template <> struct VersionedTokens<PTSLMediaLocation> {
    using E = PTSLMediaLocation;
    static constexpr bool rawIsModern = false;
    static constexpr std::array rows{
        VersionedTokenRow<E>{E::sessionStart, "ML_SessionStart", "MLocation_SessionStart"},
        VersionedTokenRow<E>{E::songStart, "ML_SongStart", "MLocation_SongStart"},
        VersionedTokenRow<E>{E::selection, "ML_Selection", "MLocation_Selection"},
        VersionedTokenRow<E>{E::spot, "ML_Spot", "MLocation_Spot"},
        VersionedTokenRow<E>{E::none, "ML_None", "MLocation_None"},
    };
};

} // namespace norvi::protools
