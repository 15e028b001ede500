#pragma once
#include "NorviRenameKit/Internal/KnowledgeBase.h"
#include "NorviRenameKit/Models/PatternMatch.h"
#include "NorviRenameKit/Pipeline/Hit.h"
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace norvi::rename {

// Builds the cleaned name (the known words of a name with their numbers) and the new name (the
// reconciled hits in the knowledge base's own words).
class NameBuilder {
public:
    struct Renaming {
        std::string name;
        bool isOthersOnly = false;
    };

    explicit NameBuilder(const KnowledgeBase& kb) : kb_(kb) {}

    std::string makeCleanedName(const std::vector<PatternMatch>& sortedMatches,
                                std::span<const std::uint8_t> normalized) const;
    Renaming makeRenaming(const HitList& instruments, const HitList& generalInfo, const std::string& cleaned,
                          std::span<const std::uint8_t> normalized, std::vector<std::string>& collected) const;

    static std::optional<std::string> trailingNumber(std::int32_t position, std::span<const std::uint8_t> normalized);
    static std::optional<std::string> positionalSuffix(const Hit& hit, std::span<const std::uint8_t> normalized,
                                                       const std::set<std::int32_t>& renderedStarts);

private:
    bool formNeedsWholeWord(std::int32_t patternIndex) const;

    const KnowledgeBase& kb_;
};

} // namespace norvi::rename
