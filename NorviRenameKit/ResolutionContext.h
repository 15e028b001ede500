#pragma once
#include <string>
#include <vector>

namespace norvi::rename {

// What a model resolver is told about a name in which no instrument was found.
struct ResolutionContext {
    std::string cleanedName; // upper case
    std::vector<std::string> candidateCategories;
    std::vector<std::string> generalInfoKeywords;
    bool operator==(const ResolutionContext&) const = default;
};

} // namespace norvi::rename
