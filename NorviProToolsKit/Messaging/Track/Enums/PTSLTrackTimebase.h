#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The timebase of new tracks.
enum class PTSLTrackTimebase : std::uint8_t { samples, ticks };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLTrackTimebase> {
    using E = norvi::protools::PTSLTrackTimebase;
    static constexpr auto table = kadro::textTable<E>({
        {E::samples, "TTB_Samples"},
        {E::ticks, "TTB_Ticks"},
    });
};
