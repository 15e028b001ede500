#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// Where imported media goes. Its raw value is the legacy token.
enum class PTSLMediaDestination : std::uint8_t { newTrack, clipList, mainVideoTrack, none };

template <> struct VersionedTokens<PTSLMediaDestination> {
    using E = PTSLMediaDestination;
    static constexpr bool rawIsModern = false;
    static constexpr std::array rows{
        VersionedTokenRow<E>{E::newTrack, "MD_NewTrack", "MDestination_NewTrack"},
        VersionedTokenRow<E>{E::clipList, "MD_ClipList", "MDestination_ClipList"},
        VersionedTokenRow<E>{E::mainVideoTrack, "MD_MainVideoTrack", "MDestination_MainVideoTrack"},
        VersionedTokenRow<E>{E::none, "MD_None", "MDestination_None"},
    };
};

} // namespace norvi::protools
