#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>
#include <optional>
#include <string_view>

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

// The older hosts' name of a unit (a track offset option), where they have one.
inline std::optional<std::string_view> legacyTrackOffsetOption(PTSLTimelineLocationType type) {
    using T = PTSLTimelineLocationType;
    switch (type) {
    case T::samples:
        return "Samples";
    case T::minSecs:
        return "MinSecs";
    case T::timeCode:
        return "TimeCode";
    case T::barsBeats:
        return "BarsBeats";
    case T::feetFrames:
        return "FeetFrames";
    case T::ticks:
    case T::frames:
    case T::seconds:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace norvi::protools
