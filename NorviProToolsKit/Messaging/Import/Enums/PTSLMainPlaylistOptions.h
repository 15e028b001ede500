#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// What happens to the main playlists of matched tracks. Its raw value is the legacy token.
enum class PTSLMainPlaylistOptions : std::uint8_t { replaceExisting, overlayNew, doNotImport };

template <> struct VersionedTokens<PTSLMainPlaylistOptions> {
    using E = PTSLMainPlaylistOptions;
    static constexpr bool rawIsModern = false;
    static constexpr std::array rows{
        VersionedTokenRow<E>{E::replaceExisting, "ImportReplaceExistingPlaylists",
                             "MPOptions_ImportReplaceExistingPlaylists"},
        VersionedTokenRow<E>{E::overlayNew, "ImportOverlayNewOnExistingPlaylists",
                             "MPOptions_ImportOverlayNewOnExistingPlaylists"},
        VersionedTokenRow<E>{E::doNotImport, "DoNotImport", "MPOptions_DoNotImport"},
    };
};

} // namespace norvi::protools
