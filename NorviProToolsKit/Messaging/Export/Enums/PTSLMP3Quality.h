#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The encoder quality of an MP3 bounce.
enum class PTSLMP3Quality : std::uint8_t { low, highest };
template <>
inline constexpr std::array orderedTokens<PTSLMP3Quality>{"MP3EOQuality_Low", "MP3EOQuality_Highest"};

} // namespace norvi::protools
