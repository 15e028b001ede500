#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// A yes/no flag that may be left unset.
enum class PTSLTripleBool : std::uint8_t { on, off, unset };
template <> inline constexpr std::array orderedTokens<PTSLTripleBool>{"TB_True", "TB_False", "TB_None"};

} // namespace norvi::protools
