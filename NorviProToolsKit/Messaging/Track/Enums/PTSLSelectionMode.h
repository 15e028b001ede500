#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// How named tracks combine with the current track selection.
enum class PTSLSelectionMode : std::uint8_t { replace, add, subtract };
template <>
inline constexpr std::array orderedTokens<PTSLSelectionMode>{"SM_Replace", "SM_Add", "SM_Subtract"};

} // namespace norvi::protools
