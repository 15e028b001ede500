#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// How a source session's video media is treated. Its raw value is the modern token.
enum class PTSLVideoMediaOptions : std::uint8_t { linkToSource, copyFromSource };

template <>
struct VersionedTokens<PTSLVideoMediaOptions> : VersionedTokenTable<PTSLVideoMediaOptions, RawToken::modern> {
    static constexpr std::array rows{
        Row{E::linkToSource, "LinkToSourceVideo", "VMOptions_LinkToSourceVideo"},
        Row{E::copyFromSource, "CopyFromSourceVideo", "VMOptions_CopyFromSourceVideo"},
    };
};

} // namespace norvi::protools
