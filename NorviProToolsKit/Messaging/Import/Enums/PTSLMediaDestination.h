/*
 * Gives each media destination two tokens, since the spelling depends on the host version.
 */
#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// Where imported media goes. Its raw value is the legacy token.
enum class PTSLMediaDestination : std::uint8_t { newTrack, clipList, mainVideoTrack, none };

// The second argument settles which spelling counts as the raw one, used where no host version is
// given, as in ExportImportOptions.
template <>
struct VersionedTokens<PTSLMediaDestination> : VersionedTokenTable<PTSLMediaDestination, RawToken::legacy> {
    // Each row names its enumerator; a new destination needs a row with both spellings.
    static constexpr std::array rows{
        Row{E::newTrack, "MD_NewTrack", "MDestination_NewTrack"},
        Row{E::clipList, "MD_ClipList", "MDestination_ClipList"},
        Row{E::mainVideoTrack, "MD_MainVideoTrack", "MDestination_MainVideoTrack"},
        Row{E::none, "MD_None", "MDestination_None"},
    };
};

} // namespace norvi::protools
