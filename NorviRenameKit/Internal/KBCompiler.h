#pragma once
#include "NorviRenameKit/Internal/FlatAutomaton.h"
#include "NorviRenameKit/Internal/KnowledgeBase.h"
#include "NorviRenameKit/Internal/RawKnowledgeBase.h"

#include <cstdint>
#include <vector>

namespace norvi::rename {

// Compiles a decoded document into entries, forms with their owners and category counts, and the
// automaton over the forms (a form's index is its pattern index).
class KBCompiler {
public:
    struct Tables {
        std::int64_t version = 0;
        std::vector<KnowledgeBase::Entry> entries;
        std::vector<std::string> forms;
        std::vector<std::vector<KnowledgeBase::FormOwner>> patternOwners;
        std::vector<std::int32_t> formCategoryCount;
        FlatAutomaton automaton;
    };

    KBCompiler() = delete;

    static Tables compile(const RawKnowledgeBase& raw);
};

} // namespace norvi::rename
