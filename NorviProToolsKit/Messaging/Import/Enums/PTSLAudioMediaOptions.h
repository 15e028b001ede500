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

template <>
struct VersionedTokens<PTSLAudioMediaOptions> : VersionedTokenTable<PTSLAudioMediaOptions, RawToken::legacy> {
    static constexpr std::array rows{
        Row{E::linkToSource, "LinkToSourceAudio", "AMOptions_LinkToSourceAudio"},
        Row{E::copyFromSource, "CopyFromSourceAudio", "AMOptions_CopyFromSourceAudio"},
        Row{E::consolidateFromSource, "ConsolidateFromSourceAudio", "AMOptions_ConsolidateFromSourceAudio"},
        Row{E::forceToTargetFormat, "ForceToTargetSessionFormat", "AMOptions_ForceToTargetSessionFormat"},
    };
};

} // namespace norvi::protools
