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

template <> struct VersionedTokens<PTSLTimeCodeMappingOptions> {
    using E = PTSLTimeCodeMappingOptions;
    static constexpr bool rawIsModern = true;
    static constexpr std::array rows{
        VersionedTokenRow<E>{E::maintainAbsolute, "MaintainAbsoluteTimeCodeValues",
                             "TCMOptions_MaintainAbsoluteTimeCodeValues"},
        VersionedTokenRow<E>{E::maintainRelative, "MaintainRelativeTimeCodeValues",
                             "TCMOptions_MaintainRelativeTimeCodeValues"},
        VersionedTokenRow<E>{E::mapStartTimeCodeTo, "MapStartTimeCodeTo", "TCMOptions_MapStartTimeCodeTo"},
    };
};

} // namespace norvi::protools
