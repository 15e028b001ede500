/*
 * Pairs the palette targets with the text tokens that stand for them in a message.
 */
#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// Which colour palette GetColorPalette returns.
enum class PTSLColorPaletteTarget : std::uint8_t { tracks, clipInstances, clips, groups, markers };
// Tokens follow the enumerator order: markers is 4, so it takes the fifth entry, CPTarget_Markers.
template <>
inline constexpr std::array orderedTokens<PTSLColorPaletteTarget>{
    "CPTarget_Tracks", "CPTarget_ClipInstances", "CPTarget_Clips", "CPTarget_Groups", "CPTarget_Markers"};

} // namespace norvi::protools
