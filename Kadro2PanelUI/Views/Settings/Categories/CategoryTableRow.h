#pragma once
// The identity of one row of the category table: a category, or a subcategory (bucket) of a category.
// It names the shown row, is what the selection holds, and travels in a drag as a text token.
#include "KadroShared/Models/Classification/ClipCategory.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

struct CategoryTableRow {
    ClipCategory category = ClipCategory::unknown;
    std::optional<std::string> bucket; // the subcategory id; none for the category's own row

    static CategoryTableRow ofCategory(ClipCategory c) { return {c, std::nullopt}; }
    static CategoryTableRow ofBucket(std::string id, ClipCategory in) { return {in, std::move(id)}; }

    bool isBucket() const { return bucket.has_value(); }
    bool operator==(const CategoryTableRow&) const = default;
    // Category rows first, then by subcategory id, then by category.
    std::strong_ordering operator<=>(const CategoryTableRow& other) const;

    // "kadro-category:music", "kadro-bucket:sfx:fx-foley".
    std::string dragToken() const;
    // No row for anything but a well-formed token; a subcategory id is not looked up.
    static std::optional<CategoryTableRow> fromDragToken(std::string_view token);
};

} // namespace kadro
