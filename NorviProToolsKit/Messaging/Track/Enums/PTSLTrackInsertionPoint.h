#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// Where new tracks go: beside a named track, or first or last.
enum class PTSLTrackInsertionPoint : std::uint8_t { before, after, first, last };
template <>
inline constexpr std::array orderedTokens<PTSLTrackInsertionPoint>{"TIPoint_Before", "TIPoint_After",
                                                                   "TIPoint_First", "TIPoint_Last"};

} // namespace norvi::protools
