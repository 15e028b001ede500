#pragma once
// The display values of one row of the category table.
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTableRow.h"

#include "KadroShared/Models/Settings/CategorySettings.h"

#include <cstdint>
#include <string>

namespace kadro {

struct CategoryTableItem {
    CategoryTableRow id;
    std::string name;
    std::uint32_t color = 0; // ARGB
    bool isOpen = false;     // category rows only
    std::string recognition;
    std::string recognitionHelp;
    bool isEmptyBucket = false; // subcategory rows only
    bool isMono = false;
    std::string templateTrack; // empty when none

    bool operator==(const CategoryTableItem&) const = default;

    static CategoryTableItem category(ClipCategory c, const CategorySettings& in, std::uint32_t color, bool isOpen);
    static CategoryTableItem bucket(const std::string& id, ClipCategory c, const CategorySettings& in);
};

} // namespace kadro
