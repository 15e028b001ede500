#pragma once
#include "NorviRenameKit/Internal/KnowledgeBase.h"
#include "NorviRenameKit/Models/PatternMatch.h"
#include "NorviRenameKit/Models/ProcessingLevel.h"
#include "NorviRenameKit/Pipeline/Hit.h"
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvi::rename {

class CompoundWord;

// Finds the keyword forms of a name, keeps those that count, reconciles them and names the result.
// Pure: any number of calls may run at once on one pipeline.
class Pipeline {
public:
    struct Output {
        HitList instruments;
        HitList generalInfo;
        HitList leftoverCategorizable;
        std::vector<std::uint8_t> normalized;
        std::string cleaned;
        std::string cleanedName;
        std::vector<std::string> collectedCategories;
        std::string name;
        bool isOthersOnly = false;
    };

    explicit Pipeline(KnowledgeBase kb) : kb_(std::move(kb)) {}

    const KnowledgeBase& kb() const { return kb_; }
    Output run(const std::string& cleaned, const std::vector<std::uint8_t>& normalized, ProcessingLevel level) const;

    // Helpers shared with the naming stage.
    static std::vector<std::uint8_t> collapseWhitespace(std::span<const std::uint8_t> bytes);
    static std::optional<std::int32_t> indexOfSubsequence(std::span<const std::uint8_t> needle,
                                                          std::span<const std::uint8_t> haystack);
    static std::optional<std::string> checkNumberPresence(std::span<const std::uint8_t> fileCleared,
                                                          std::span<const std::uint8_t> normalized,
                                                          std::int32_t foundStart, std::int32_t foundEnd);

private:
    struct Candidate {
        std::int32_t entryIndex = 0;
        std::int32_t start = 0;
        std::int32_t end = 0;
        std::int32_t formCategoryCount = 0;
        std::uint8_t flags = 0; // kind ordinal * 2, plus 1 when the form is canonical
    };
    struct HitLists {
        HitList instruments;
        HitList categorizable;
        HitList generalInfo;
    };

    std::vector<Candidate> buildCandidates(const std::vector<PatternMatch>& sorted) const;
    HitLists matchHits(const std::vector<Candidate>& candidates, const std::vector<std::uint8_t>& normalized,
                       const std::vector<std::uint8_t>& lower, const CompoundWord& compounds) const;
    // Words read inside a compound count only when no word of the name is read whole.
    static void dropCompoundParts(HitLists& lists);
    static void processDedup(std::int32_t start, std::int32_t end, const std::vector<std::uint8_t>& lower,
                             HitList& list, bool& skip);

    KnowledgeBase kb_;
};

} // namespace norvi::rename
