#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The unit a timeline position is written in.
enum class PTSLTimelineLocationType : std::uint8_t {
    samples,
    ticks,
    frames,
    minSecs,
    timeCode,
    barsBeats,
    feetFrames,
    seconds
};
template <>
inline constexpr std::array orderedTokens<PTSLTimelineLocationType>{
    "TLType_Samples",  "TLType_Ticks",     "TLType_Frames",     "TLType_MinSecs",
    "TLType_TimeCode", "TLType_BarsBeats", "TLType_FeetFrames", "TLType_Seconds"};

} // namespace norvi::protools
