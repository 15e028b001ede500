/*
 * Request body with a single key, which tells the host by token which palette to return.
 */
#pragma once
#include "NorviProToolsKit/Messaging/Color/Enums/PTSLColorPaletteTarget.h"

#include "NorviProToolsKit/Messaging/BodyEncoding.h"

namespace norvi::protools {

// GetColorPalette.
struct BodyGetColorPalette {
    PTSLColorPaletteTarget color_palette_target;

    // Stays below the field, because a static member's initialiser sees only members declared
    // before it.
    static constexpr std::tuple keys{
        BodyKey{"color_palette_target", &BodyGetColorPalette::color_palette_target}};
};

} // namespace norvi::protools
