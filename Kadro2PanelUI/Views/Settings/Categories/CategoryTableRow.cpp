/*
 * Orders the rows and converts them to and from the text carried by a drag. The order serves the
 * sets and maps keyed by row, and parsing accepts the two forms that dragToken() writes.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTableRow.h"

#include <vector>

namespace kadro {

std::strong_ordering CategoryTableRow::operator<=>(const CategoryTableRow& other) const {
    // The kind is compared first, so value_or below never has to tell a category row from a
    // subcategory with an empty id.
    if (auto kind = isBucket() <=> other.isBucket(); kind != 0) return kind;
    if (auto id = bucket.value_or("") <=> other.bucket.value_or(""); id != 0) return id;
    return enumText(category) <=> enumText(other.category);
}

std::string CategoryTableRow::dragToken() const {
    if (bucket) return "kadro-bucket:" + std::string(enumText(category)) + ":" + *bucket;
    return "kadro-category:" + std::string(enumText(category));
}

std::optional<CategoryTableRow> CategoryTableRow::fromDragToken(std::string_view token) {
    // At most two splits, so an id may hold ":" itself; empty pieces are dropped.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (int splits = 0; splits < 2; ++splits) {
        const auto colon = token.find(':', start);
        if (colon == std::string_view::npos) break;
        if (colon > start) pieces.push_back(token.substr(start, colon - start));
        start = colon + 1;
    }
    // "kadro-bucket:sfx:a:b" ends as "kadro-bucket", "sfx" and "a:b". The pieces are views into
    // the token, which is why the id is copied into the row.
    if (start < token.size()) pieces.push_back(token.substr(start));
    if (pieces.size() < 2) return std::nullopt;
    const auto category = enumFromText<ClipCategory>(pieces[1]);
    if (!category) return std::nullopt;
    if (pieces[0] == "kadro-category" && pieces.size() == 2) return ofCategory(*category);
    if (pieces[0] == "kadro-bucket" && pieces.size() == 3) return ofBucket(std::string(pieces[2]), *category);
    return std::nullopt;
}

} // namespace kadro
