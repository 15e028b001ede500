#pragma once
#include "NorviRenameKit/Internal/Bytes.h"
#include "NorviRenameKit/Internal/CompiledAutomaton.h"
#include "NorviRenameKit/Internal/KnowledgeBase.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace norvi::rename {

// The validating reader of compiled buffers: every field is checked (the automaton's tables included,
// which must form a consistent trie) before anything is handed out.
class CompiledKB {
public:
    // None when the buffer fails any check; never reads outside it and never says why.
    static std::optional<CompiledKB> validating(SharedBytes buffer,
                                                std::optional<std::span<const std::uint8_t>> expectedSHA256);

    std::int32_t version = 0;
    std::vector<KnowledgeBase::Entry> entries;
    std::vector<std::vector<KnowledgeBase::FormOwner>> patternOwners;
    std::vector<std::int32_t> formCategoryCount;
    CompiledAutomaton automaton;

private:
    CompiledKB() = default;
};

} // namespace norvi::rename
