#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The timebase of new tracks.
enum class PTSLTrackTimebase : std::uint8_t { samples, ticks };
template <> inline constexpr std::array orderedTokens<PTSLTrackTimebase>{"TTB_Samples", "TTB_Ticks"};

} // namespace norvi::protools
