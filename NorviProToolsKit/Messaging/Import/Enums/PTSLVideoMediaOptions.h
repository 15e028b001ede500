#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// How a source session's video media is treated. Its raw value is the modern token.
enum class PTSLVideoMediaOptions : std::uint8_t { linkToSource, copyFromSource };

template <> struct VersionedTokens<PTSLVideoMediaOptions> {
    using E = PTSLVideoMediaOptions;
    static constexpr bool rawIsModern = true;
    static constexpr std::array rows{
        VersionedTokenRow<E>{E::linkToSource, "LinkToSourceVideo", "VMOptions_LinkToSourceVideo"},
        VersionedTokenRow<E>{E::copyFromSource, "CopyFromSourceVideo", "VMOptions_CopyFromSourceVideo"},
    };
};

} // namespace norvi::protools
