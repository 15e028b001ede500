#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// Whether imported tracks are matched to existing ones. Its raw value is the legacy token.
enum class PTSLMatchTrackOptions : std::uint8_t { none, matchTracks, importAsNewTrack };

template <>
struct VersionedTokens<PTSLMatchTrackOptions> : VersionedTokenTable<PTSLMatchTrackOptions, RawToken::legacy> {
    static constexpr std::array rows{
        Row{E::none, "MT_None", "MTOptions_None"},
        Row{E::matchTracks, "MT_MatchTracks", "MTOptions_MatchTracks"},
        Row{E::importAsNewTrack, "MT_ImportAsNewTrack", "MTOptions_ImportAsNewTrack"},
    };
};

} // namespace norvi::protools
