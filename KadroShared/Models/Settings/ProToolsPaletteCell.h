#pragma once
// A cell of Pro Tools' track colour palette, row and column counted from 1.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <functional>

namespace kadro {

struct ProToolsPaletteCell {
    std::int64_t row = 0;
    std::int64_t column = 0;

    bool operator==(const ProToolsPaletteCell&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ProToolsPaletteCell>& r);

} // namespace kadro

template <> struct std::hash<kadro::ProToolsPaletteCell> {
    std::size_t operator()(const kadro::ProToolsPaletteCell& cell) const noexcept;
};
