#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <string>
#include <vector>

namespace norvi::protools {

// The GetColorPalette reply: the host's colour texts, unchanged; a "color_list" that is not a list of
// texts fails the decoding.
struct ColorPaletteReply {
    std::optional<std::vector<std::string>> color_list;

    bool operator==(const ColorPaletteReply&) const = default;
};

inline void decodeFields(const kadro::KeyedDecoder& d, ColorPaletteReply& r) {
    d.field("color_list", r.color_list);
}

} // namespace norvi::protools
