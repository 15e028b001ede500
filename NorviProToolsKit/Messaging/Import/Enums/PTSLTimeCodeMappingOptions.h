#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <array>
#include <cstdint>

namespace norvi::protools {

// How a source session's time code maps onto the open one. Its raw value is the modern token.
enum class PTSLTimeCodeMappingOptions : std::uint8_t {
    maintainAbsolute,
    maintainRelative,
    mapStartTimeCodeTo
};

template <>
struct VersionedTokens<PTSLTimeCodeMappingOptions>
    : VersionedTokenTable<PTSLTimeCodeMappingOptions, RawToken::modern> {
    static constexpr std::array rows{
        Row{E::maintainAbsolute, "MaintainAbsoluteTimeCodeValues",
            "TCMOptions_MaintainAbsoluteTimeCodeValues"},
        Row{E::maintainRelative, "MaintainRelativeTimeCodeValues",
            "TCMOptions_MaintainRelativeTimeCodeValues"},
        Row{E::mapStartTimeCodeTo, "MapStartTimeCodeTo", "TCMOptions_MapStartTimeCodeTo"},
    };
};

} // namespace norvi::protools
