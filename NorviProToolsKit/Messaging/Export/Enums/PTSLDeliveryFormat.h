#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// One file for the whole mix, or one per mix source.
enum class PTSLDeliveryFormat : std::uint8_t { singleFile, filePerMixSource, none };
template <>
inline constexpr std::array orderedTokens<PTSLDeliveryFormat>{"EM_DF_SingleFile", "EM_DF_FilePerMixSource",
                                                              "EM_DF_None"};

} // namespace norvi::protools
