#pragma once
// Which sheet of the category table is open: renaming a subcategory, or choosing what lands in it.
#include "KadroShared/Models/Classification/ClipCategory.h"

#include <string>

namespace kadro {

struct CategoryTableSheet {
    enum class Kind { renameBucket, tags };
    Kind kind = Kind::renameBucket;
    std::string bucket;
    ClipCategory category = ClipCategory::unknown; // for `tags`

    static CategoryTableSheet renaming(std::string id) { return {Kind::renameBucket, std::move(id)}; }
    static CategoryTableSheet tags(std::string id, ClipCategory in) { return {Kind::tags, std::move(id), in}; }

    std::string identity() const { return (kind == Kind::renameBucket ? "rename-" : "tags-") + bucket; }
    bool operator==(const CategoryTableSheet&) const = default;
};

} // namespace kadro
