#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// A sample bit depth, or none.
enum class PTSLBitDepth : std::uint8_t { bit16, bit24, bit32Float, none };
template <>
inline constexpr std::array orderedTokens<PTSLBitDepth>{"Bit16", "Bit24", "Bit32Float", "Bit_None"};

} // namespace norvi::protools
