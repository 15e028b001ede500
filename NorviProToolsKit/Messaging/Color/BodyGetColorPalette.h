#pragma once
#include "NorviProToolsKit/Messaging/Color/Enums/PTSLColorPaletteTarget.h"

#include "KadroShared/Core/Coding/Coding.h"

namespace norvi::protools {

// GetColorPalette.
struct BodyGetColorPalette {
    PTSLColorPaletteTarget color_palette_target;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyGetColorPalette& b) {
    e("color_palette_target", b.color_palette_target);
}

} // namespace norvi::protools
