#pragma once
#include "NorviRenameKit/Internal/KnowledgeBase.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norvi::rename {

// One accepted occurrence of a keyword form. Shared between lists and changed in place by the
// later stages, which find and remove hits by identity.
struct Hit {
    std::int32_t entryId = 0; // -1 for a merged hit
    std::optional<std::string> category;
    std::optional<std::string> instrument;
    std::string keyword;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::optional<std::string> possibleNumber;
    std::optional<KnowledgeBase::Option> option;
    bool isCanonical = false;
    bool isCompoundPart = false; // read inside a word written without boundaries
    std::int32_t formCategoryCount = 1;
    double score = 0;
};

using HitRef = std::shared_ptr<Hit>;
using HitList = std::vector<HitRef>;

} // namespace norvi::rename
