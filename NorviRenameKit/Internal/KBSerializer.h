/*
 * Declares a stateless writer that turns the compiler's tables into the single buffer that is
 * cached and loaded.
 */
#pragma once
#include "NorviRenameKit/Internal/Bytes.h"
#include "NorviRenameKit/Internal/FlatAutomaton.h"
#include "NorviRenameKit/Internal/KnowledgeBase.h"

#include <cstdint>
#include <span>
#include <vector>

namespace norvi::rename {

// Writes the compiled knowledge-base buffer.
class KBSerializer {
public:
    KBSerializer() = delete;

    // patternOwners and formCategoryCount are both indexed by form, in the automaton's pattern
    // order. The digest is copied into the header, not computed here.
    static Bytes serialize(std::int64_t kbVersion, std::span<const std::uint8_t> jsonSHA256,
                           const std::vector<KnowledgeBase::Entry>& entries,
                           const std::vector<std::vector<KnowledgeBase::FormOwner>>& patternOwners,
                           const std::vector<std::int32_t>& formCategoryCount, const FlatAutomaton& automaton);

private:
    static Bytes int32Data(const std::vector<std::int32_t>& values);
};

} // namespace norvi::rename
