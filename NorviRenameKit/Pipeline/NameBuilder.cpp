#include "NorviRenameKit/Pipeline/NameBuilder.h"

#include "NorviRenameKit/Internal/AsciiText.h"
#include "NorviRenameKit/Pipeline/WordBoundary.h"

#include <algorithm>

namespace norvi::rename {

namespace {

std::string text(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The name's own words, single-spaced, upper case.
std::string ownWords(std::span<const std::uint8_t> normalized) {
    std::string out;
    std::string word;
    for (auto b : normalized) {
        if (b != ' ') {
            word.push_back(static_cast<char>(b));
            continue;
        }
        if (!word.empty()) out += (out.empty() ? "" : " ") + word;
        word.clear();
    }
    if (!word.empty()) out += (out.empty() ? "" : " ") + word;
    return ascii::upper(out);
}

std::string render(const Hit& h) {
    if (h.possibleNumber && !h.possibleNumber->empty()) return h.keyword + " " + *h.possibleNumber;
    return h.keyword;
}

} // namespace

bool NameBuilder::formNeedsWholeWord(std::int32_t patternIndex) const {
    const auto& owners = kb_.patternOwners()[static_cast<std::size_t>(patternIndex)];
    if (owners.empty()) return false;
    return std::all_of(owners.begin(), owners.end(), [this](const KnowledgeBase::FormOwner& o) {
        const auto& e = kb_.entries()[static_cast<std::size_t>(o.entryIndex)];
        return e.wholeWord || e.kind == KnowledgeBase::EntryKind::generalInfo;
    });
}

std::string NameBuilder::makeCleanedName(const std::vector<PatternMatch>& sortedMatches,
                                         std::span<const std::uint8_t> normalized) const {
    std::vector<PatternMatch> kept;
    for (const auto& m : sortedMatches) {
        const bool required = formNeedsWholeWord(m.patternIndex) || WordBoundary::isShortOrStr(normalized, m.start, m.end);
        if (!required || WordBoundary::isWhole(normalized, m.start, m.end)) kept.push_back(m);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const PatternMatch& a, const PatternMatch& b) {
        if (a.start != b.start) return a.start < b.start;
        return a.end > b.end;
    });
    std::string joined;
    std::int32_t marker = -1;
    for (const auto& m : kept) {
        if (m.start < marker) continue;
        std::string piece = text(normalized.subspan(static_cast<std::size_t>(m.start), static_cast<std::size_t>(m.end - m.start)));
        if (auto number = trailingNumber(m.end, normalized)) piece += " " + *number;
        joined += (joined.empty() ? "" : " ") + piece;
        marker = m.end;
    }
    auto cleanedName = ascii::upper(trimmed(joined));
    return cleanedName.empty() ? ownWords(normalized) : cleanedName;
}

std::optional<std::string> NameBuilder::trailingNumber(std::int32_t position, std::span<const std::uint8_t> normalized) {
    auto p = static_cast<std::size_t>(std::max(position, 0));
    if (p < normalized.size() && normalized[p] == ' ') ++p;
    std::string digits;
    for (; p < normalized.size() && ascii::isDigit(normalized[p]); ++p) digits.push_back(static_cast<char>(normalized[p]));
    if (digits.empty()) return std::nullopt;
    return digits;
}

NameBuilder::Renaming NameBuilder::makeRenaming(const HitList& instruments, const HitList& generalInfo,
                                                const std::string& cleaned, std::span<const std::uint8_t> normalized,
                                                std::vector<std::string>& collected) const {
    HitList all(instruments);
    all.insert(all.end(), generalInfo.begin(), generalInfo.end());
    std::stable_sort(all.begin(), all.end(), [](const HitRef& a, const HitRef& b) { return a->start < b->start; });
    std::set<std::int32_t> renderedStarts;
    for (const auto& h : all) renderedStarts.insert(h->start);

    std::string name;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Hit& h = *all[i];
        if (h.category) collected.push_back(*h.category);
        std::string piece = render(h);
        if (i + 1 < all.size()) {
            const std::string next = render(*all[i + 1]);
            if (!piece.empty() && !next.empty() && piece.back() == next.front() &&
                ascii::isDigit(static_cast<std::uint8_t>(piece.back())))
                piece = h.keyword;
        }
        name += piece + " ";
        if (auto suffix = positionalSuffix(h, normalized, renderedStarts)) name += *suffix + " ";
    }
    if (collected.size() == 1 && collected.front() == "OTHERS") {
        auto own = ownWords(normalized);
        return {own.empty() ? ascii::upper(cleaned) : own, true};
    }
    return {ascii::upper(trimmed(name)), false};
}

std::optional<std::string> NameBuilder::positionalSuffix(const Hit& hit, std::span<const std::uint8_t> normalized,
                                                         const std::set<std::int32_t>& renderedStarts) {
    if (!hit.instrument || (hit.possibleNumber && !hit.possibleNumber->empty())) return std::nullopt;
    const auto n = static_cast<std::int32_t>(normalized.size());
    const std::int32_t p = hit.end;
    if (!(p < n && normalized[p] == ' ' && p + 1 < n && ascii::isLetter(normalized[p + 1]))) return std::nullopt;
    if (p + 2 != n && normalized[p + 2] != ' ') return std::nullopt;
    if (renderedStarts.contains(p + 1)) return std::nullopt;
    return ascii::upper(std::string(1, static_cast<char>(normalized[p + 1])));
}

} // namespace norvi::rename
