#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// The kind of tracks to create. Its raw value is the legacy token.
enum class PTSLNewTrackType : std::uint8_t { audio, basicFolder };

template <>
struct VersionedTokens<PTSLNewTrackType> : VersionedTokenTable<PTSLNewTrackType, RawToken::legacy> {
    static constexpr std::array rows{
        Row{E::audio, "TT_Audio", "TType_Audio"},
        Row{E::basicFolder, "TT_BasicFolder", "TType_BasicFolder"},
    };
};

} // namespace norvi::protools
