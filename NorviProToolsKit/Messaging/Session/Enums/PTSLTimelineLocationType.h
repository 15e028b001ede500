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

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLTimelineLocationType> {
    using E = norvi::protools::PTSLTimelineLocationType;
    static constexpr auto table = kadro::textTable<E>({
        {E::samples, "TLType_Samples"},
        {E::ticks, "TLType_Ticks"},
        {E::frames, "TLType_Frames"},
        {E::minSecs, "TLType_MinSecs"},
        {E::timeCode, "TLType_TimeCode"},
        {E::barsBeats, "TLType_BarsBeats"},
        {E::feetFrames, "TLType_FeetFrames"},
        {E::seconds, "TLType_Seconds"},
    });
};
