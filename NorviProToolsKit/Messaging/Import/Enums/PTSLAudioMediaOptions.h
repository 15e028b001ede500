#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// How a source session's audio media is treated. Its raw value is the legacy token.
enum class PTSLAudioMediaOptions : std::uint8_t {
    linkToSource,
    copyFromSource,
    consolidateFromSource,
    forceToTargetFormat
};

template <> struct VersionedTokens<PTSLAudioMediaOptions> {
    using E = PTSLAudioMediaOptions;
    static constexpr bool rawIsModern = false;
    static constexpr std::array rows{
        VersionedTokenRow<E>{E::linkToSource, "LinkToSourceAudio", "AMOptions_LinkToSourceAudio"},
        VersionedTokenRow<E>{E::copyFromSource, "CopyFromSourceAudio", "AMOptions_CopyFromSourceAudio"},
        VersionedTokenRow<E>{E::consolidateFromSource, "ConsolidateFromSourceAudio",
                             "AMOptions_ConsolidateFromSourceAudio"},
        VersionedTokenRow<E>{E::forceToTargetFormat, "ForceToTargetSessionFormat",
                             "AMOptions_ForceToTargetSessionFormat"},
    };
};

} // namespace norvi::protools
