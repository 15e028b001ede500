#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// What happens to the main playlists of matched tracks. Its raw value is the legacy token.
enum class PTSLMainPlaylistOptions : std::uint8_t { replaceExisting, overlayNew, doNotImport };

template <>
struct VersionedTokens<PTSLMainPlaylistOptions>
    : VersionedTokenTable<PTSLMainPlaylistOptions, RawToken::legacy> {
    static constexpr std::array rows{
        Row{E::replaceExisting, "ImportReplaceExistingPlaylists", "MPOptions_ImportReplaceExistingPlaylists"},
        Row{E::overlayNew, "ImportOverlayNewOnExistingPlaylists",
            "MPOptions_ImportOverlayNewOnExistingPlaylists"},
        Row{E::doNotImport, "DoNotImport", "MPOptions_DoNotImport"},
    };
};

} // namespace norvi::protools
