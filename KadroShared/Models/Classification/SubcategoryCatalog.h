#pragma once
// The fixed subcategory vocabulary and its lookups. Tables are built once, on first use.
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Classification/Subcategory.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class SubcategoryCatalog {
public:
    SubcategoryCatalog() = delete;

    // The 18 entries in table order.
    static const std::vector<Subcategory>& all();
    // Entries of one category, in table order; empty for video, others and unknown.
    static std::vector<Subcategory> subcategories(ClipCategory of);
    // Exact match, no folding or trimming.
    static std::optional<Subcategory> subcategory(std::string_view withID);
    // The catalogue id for an audio-model label (exact match).
    static std::optional<std::string> subcategoryID(std::string_view forModelLabel);
};

} // namespace kadro
