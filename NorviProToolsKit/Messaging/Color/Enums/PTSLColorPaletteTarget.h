#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// Which colour palette GetColorPalette returns.
enum class PTSLColorPaletteTarget : std::uint8_t { tracks, clipInstances, clips, groups, markers };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLColorPaletteTarget> {
    using E = norvi::protools::PTSLColorPaletteTarget;
    static constexpr auto table = kadro::textTable<E>({
        {E::tracks, "CPTarget_Tracks"},
        {E::clipInstances, "CPTarget_ClipInstances"},
        {E::clips, "CPTarget_Clips"},
        {E::groups, "CPTarget_Groups"},
        {E::markers, "CPTarget_Markers"},
    });
};
