#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// Where new tracks go: beside a named track, or first or last.
enum class PTSLTrackInsertionPoint : std::uint8_t { before, after, first, last };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLTrackInsertionPoint> {
    using E = norvi::protools::PTSLTrackInsertionPoint;
    static constexpr auto table = kadro::textTable<E>({
        {E::before, "TIPoint_Before"},
        {E::after, "TIPoint_After"},
        {E::first, "TIPoint_First"},
        {E::last, "TIPoint_Last"},
    });
};
