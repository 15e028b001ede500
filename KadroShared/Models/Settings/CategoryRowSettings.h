#pragma once
// Optional overrides of one category or subcategory row; an absent field overrides nothing.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Settings/ProToolsPaletteCell.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

struct CategoryRowSettings {
    std::optional<std::string> name;
    std::optional<std::uint32_t> color; // ARGB
    std::optional<ProToolsPaletteCell> proToolsColor;
    std::optional<std::string> templateTrack;
    std::optional<bool> isMonoToStereo;

    bool operator==(const CategoryRowSettings&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, CategoryRowSettings>& r);

} // namespace kadro
