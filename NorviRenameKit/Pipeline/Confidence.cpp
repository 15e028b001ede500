#include "NorviRenameKit/Pipeline/Confidence.h"

#include <algorithm>
#include <vector>

namespace norvi::rename {

namespace {

double baseWeight(const std::optional<KnowledgeBase::Option>& option) {
    if (!option) return 0.9;
    switch (*option) {
    case KnowledgeBase::Option::main: return 0.55;
    case KnowledgeBase::Option::strong: return 1.0;
    case KnowledgeBase::Option::info: return 0.45;
    case KnowledgeBase::Option::weak: return 0.55;
    }
    return 0.9;
}

struct CatAgg {
    std::string cat;
    double total = 0;
    double best = 0;
};

void markCovered(const HitList& hits, std::span<const std::uint8_t> normalized, std::vector<bool>& covered) {
    const auto n = static_cast<std::int32_t>(normalized.size());
    for (const auto& h : hits) {
        if (h->start >= h->end) continue;
        for (std::int32_t i = std::max(h->start, 0); i < std::min(h->end, n); ++i)
            if (normalized[static_cast<std::size_t>(i)] != ' ') covered[static_cast<std::size_t>(i)] = true;
    }
}

} // namespace

double Confidence::rawScore(const Hit& hit) {
    if (hit.entryId == -1) return 0.9;
    std::int32_t length = hit.end - hit.start;
    if (length <= 0) length = static_cast<std::int32_t>(hit.keyword.size());
    const double lengthFactor = std::min(length * 0.115 + 0.3, 1.0);
    const double formFactor = hit.formCategoryCount > 1 ? 1.0 / hit.formCategoryCount : 1.0;
    const double canonicalFactor = hit.isCanonical ? 1.0 : 0.92;
    return baseWeight(hit.option) * lengthFactor * formFactor * canonicalFactor;
}

double Confidence::coverage(const HitList& instruments, const HitList& generalInfo,
                            std::span<const std::uint8_t> normalized) {
    if (normalized.empty()) return 0;
    const auto filled = std::count_if(normalized.begin(), normalized.end(), [](std::uint8_t b) { return b != ' '; });
    if (filled == 0) return 0;
    std::vector<bool> covered(normalized.size(), false);
    markCovered(instruments, normalized, covered);
    markCovered(generalInfo, normalized, covered);
    return static_cast<double>(std::count(covered.begin(), covered.end(), true)) / static_cast<double>(filled);
}

Confidence::Score Confidence::score(const HitList& instruments, const HitList& generalInfo,
                                    std::span<const std::uint8_t> normalized) {
    if (instruments.empty()) return {};
    std::vector<CatAgg> aggregates;
    for (const auto& h : instruments) {
        const double raw = rawScore(*h);
        h->score = std::min(raw, 1.0);
        const std::string key = h->category.value_or("UNKNOWN");
        auto it = std::find_if(aggregates.begin(), aggregates.end(), [&key](const CatAgg& a) { return a.cat == key; });
        if (it == aggregates.end()) aggregates.push_back({key, raw, raw});
        else {
            it->total += raw;
            it->best = std::max(it->best, raw);
        }
    }
    double sum = 0;
    for (const auto& a : aggregates) sum += a.total;
    Score out;
    if (sum > 0)
        for (const auto& a : aggregates) out.categoryScores[a.cat] = a.total / sum;
    const CatAgg* best = &aggregates.front();
    for (const auto& a : aggregates)
        if (a.total > best->total) best = &a;
    const double share = sum > 0 ? best->total / sum : 0;
    const double peak = std::min(best->best, 1.0);
    const double cov = coverage(instruments, generalInfo, normalized);
    out.confidence = std::min(share * (0.55 + 0.3 * peak + 0.15 * cov), 1.0);
    return out;
}

} // namespace norvi::rename
