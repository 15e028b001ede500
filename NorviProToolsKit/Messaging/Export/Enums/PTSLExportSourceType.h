#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The kind of a mix source.
enum class PTSLExportSourceType : std::uint8_t { output, bus, physicalOut, renderer };
template <>
inline constexpr std::array orderedTokens<PTSLExportSourceType>{"Output", "Bus", "PhysicalOut", "Renderer"};

} // namespace norvi::protools
