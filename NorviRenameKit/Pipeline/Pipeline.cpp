/*
 * Turns a name's bytes into reconciled hits and, when the level asks for it, into a cleaned and a
 * new name. The lowered bytes go through the automaton, its finds become candidates for the
 * entries that own them, and those are filtered into three hit lists by kind. The reconciler then
 * works on these lists before the name builder reads them. Offsets found in the lowered bytes are
 * used on the original ones too, so lowering must keep the length. The static helpers hold no
 * state.
 */
#include "NorviRenameKit/Pipeline/Pipeline.h"

#include "NorviRenameKit/Internal/AsciiText.h"
#include "NorviRenameKit/Pipeline/CompoundWord.h"
#include "NorviRenameKit/Pipeline/HitReconciler.h"
#include "NorviRenameKit/Pipeline/NameBuilder.h"
#include "NorviRenameKit/Pipeline/WordBoundary.h"

#include <algorithm>

namespace norvi::rename {

namespace {

using Kind = KnowledgeBase::EntryKind;

std::vector<std::uint8_t> loweredBytes(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> out(bytes);
    for (auto& b : out)
        b = ascii::lowered(b);
    return out;
}

// A view of the half-open range start to end. It needs 0 <= start <= end <= size, which subspan
// does not check, and lives no longer than the bytes behind it.
std::span<const std::uint8_t> slice(std::span<const std::uint8_t> bytes, std::int32_t start, std::int32_t end) {
    return bytes.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

bool containsBytes(std::span<const std::uint8_t> outer, std::span<const std::uint8_t> inner) {
    return Pipeline::indexOfSubsequence(inner, outer).has_value();
}

} // namespace

Pipeline::Output Pipeline::run(const std::string& cleaned, const std::vector<std::uint8_t>& normalized,
                               ProcessingLevel level) const {
    const auto lower = loweredBytes(normalized);
    auto matches = kb_.automaton().search(lower);
    // Brings the finds of one pattern together in text order. buildCandidates walks such runs, and
    // its overlap test needs ascending starts.
    std::stable_sort(matches.begin(), matches.end(), [](const PatternMatch& a, const PatternMatch& b) {
        if (a.patternIndex != b.patternIndex) return a.patternIndex < b.patternIndex;
        if (a.start != b.start) return a.start < b.start;
        return a.end < b.end;
    });

    const CompoundWord compounds(normalized, matches);
    const auto candidates = buildCandidates(matches);
    HitLists lists = matchHits(candidates, normalized, lower, compounds);

    Output out;
    HitReconciler::checkGeneralParticular(lists.instruments, lists.categorizable, lists.generalInfo);
    // Taken between the first check and the later ones, so it holds what the first check left.
    out.leftoverCategorizable = lists.categorizable;
    HitReconciler::checkIntersections(lists.instruments, lists.generalInfo);
    HitReconciler::applyStrongInstrument(lists.instruments, lists.generalInfo);
    HitReconciler::checkSameGroup(lists.instruments);

    const NameBuilder names(kb_);
    if (level == ProcessingLevel::rename) {
        auto renaming = names.makeRenaming(lists.instruments, lists.generalInfo, cleaned, normalized,
                                           out.collectedCategories);
        out.name = std::move(renaming.name);
        out.isOthersOnly = renaming.isOthersOnly;
    }
    // Built from the raw matches, not from the reconciled hits.
    if (level >= ProcessingLevel::clean) out.cleanedName = names.makeCleanedName(matches, normalized);

    // The lists may be moved out only now, after naming has read them.
    out.instruments = std::move(lists.instruments);
    out.generalInfo = std::move(lists.generalInfo);
    out.normalized = normalized;
    out.cleaned = cleaned;
    return out;
}

// Makes one candidate per owner of each occurrence kept. An occurrence overlapping the last kept
// one of the same pattern is dropped: the form "aa" in "aaaa" is found at 0, 1 and 2, and 0-2 and
// 2-4 remain.
std::vector<Pipeline::Candidate> Pipeline::buildCandidates(const std::vector<PatternMatch>& sorted) const {
    std::vector<Candidate> out;
    std::size_t i = 0;
    while (i < sorted.size()) {
        const std::int32_t p = sorted[i].patternIndex;
        const auto& owners = kb_.patternOwners()[static_cast<std::size_t>(p)];
        const std::int32_t count = kb_.formCategoryCount()[static_cast<std::size_t>(p)];
        std::int32_t endMarker = -1;
        for (; i < sorted.size() && sorted[i].patternIndex == p; ++i) {
            const auto& m = sorted[i];
            if (m.start < endMarker) continue;
            endMarker = m.end;
            for (const auto& owner : owners) {
                const auto kind = kb_.entries()[static_cast<std::size_t>(owner.entryIndex)].kind;
                // Kind ordinal 2 with a canonical form gives 5; 5 >> 1 yields the kind again and 5
                // & 1 the mark.
                const auto flags = static_cast<std::uint8_t>(static_cast<int>(kind) * 2 + (owner.isCanonical ? 1 : 0));
                out.push_back({owner.entryIndex, m.start, m.end, count, flags});
            }
        }
    }
    // The order matters in matchHits, where a later candidate can displace an earlier hit. At
    // equal kind, entry and start the longer occurrence goes first, so the shorter one is then
    // found inside it and skipped. The canonical mark is shifted out and does not affect the
    // order.
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if ((a.flags >> 1) != (b.flags >> 1)) return (a.flags >> 1) < (b.flags >> 1);
        if (a.entryIndex != b.entryIndex) return a.entryIndex < b.entryIndex;
        if (a.start != b.start) return a.start < b.start;
        return a.end > b.end;
    });
    return out;
}

Pipeline::HitLists Pipeline::matchHits(const std::vector<Candidate>& candidates,
                                       const std::vector<std::uint8_t>& normalized,
                                       const std::vector<std::uint8_t>& lower,
                                       const CompoundWord& compounds) const {
    HitLists lists;
    if (candidates.empty()) return lists;
    const auto fileCleared = collapseWhitespace(normalized);
    for (const auto& c : candidates) {
        const auto& entry = kb_.entries()[static_cast<std::size_t>(c.entryIndex)];
        const bool general = entry.kind == Kind::generalInfo;
        // General info, entries marked wholeWord and short forms must stand as a word. Other forms
        // are accepted inside a longer word and are not marked as compound parts.
        const bool needsWord = entry.wholeWord || general || WordBoundary::isShortOrStr(normalized, c.start, c.end);
        const bool isCompoundPart = needsWord && !WordBoundary::isWhole(normalized, c.start, c.end);
        if (isCompoundPart && !compounds.isWholePart(c.start, c.end)) continue;
        bool skip = false;
        // A candidate competes with the hits of all three lists, not just those of its own kind.
        processDedup(c.start, c.end, lower, lists.instruments, skip);
        processDedup(c.start, c.end, lower, lists.categorizable, skip);
        processDedup(c.start, c.end, lower, lists.generalInfo, skip);
        if (skip) continue;

        auto hit = std::make_shared<Hit>();
        hit->entryId = entry.id;
        hit->category = entry.category;
        if (!general) hit->instrument = entry.instrument;
        hit->keyword = entry.keep;
        hit->start = c.start;
        hit->end = c.end;
        hit->possibleNumber = checkNumberPresence(fileCleared, normalized, c.start, c.end);
        if (!general) hit->option = entry.option;
        hit->isCanonical = (c.flags & 1) != 0;
        hit->isCompoundPart = isCompoundPart;
        hit->formCategoryCount = c.formCategoryCount;
        switch (entry.kind) {
        case Kind::instrument: lists.instruments.push_back(std::move(hit)); break;
        case Kind::categorizable: lists.categorizable.push_back(std::move(hit)); break;
        case Kind::generalInfo: lists.generalInfo.push_back(std::move(hit)); break;
        }
    }
    dropCompoundParts(lists);
    return lists;
}

// An empty list passes all_of and so counts as having no whole word. General info neither counts
// as a whole word here nor is dropped.
void Pipeline::dropCompoundParts(HitLists& lists) {
    const auto isPart = [](const HitRef& h) { return h->isCompoundPart; };
    const bool hasWholeWord = !std::all_of(lists.instruments.begin(), lists.instruments.end(), isPart) ||
                              !std::all_of(lists.categorizable.begin(), lists.categorizable.end(), isPart);
    if (!hasWholeWord) return;
    std::erase_if(lists.instruments, isPart);
    std::erase_if(lists.categorizable, isPart);
}

// Settles a new occurrence against one list: an equal or contained hit is erased to make room, and
// a longer hit containing the new one sets skip. The first hit that decides ends the scan. With
// "kick" held at 0-4, a new "kick drum" at 0-9 replaces it; overlapping hits of which neither
// contains the other both stay.
void Pipeline::processDedup(std::int32_t start, std::int32_t end, const std::vector<std::uint8_t>& lower,
                            HitList& list, bool& skip) {
    const std::span<const std::uint8_t> bytes(lower);
    const std::int32_t n = end - start;
    const auto fresh = slice(bytes, start, end);
    for (auto it = list.begin(); it != list.end(); ++it) {
        const std::int32_t a = (*it)->start;
        const std::int32_t b = (*it)->end;
        const std::int32_t d = b - a;
        if (d <= 0) continue;
        const auto existing = slice(bytes, a, b);
        // Equal text counts as a duplicate wherever it stands, so this test comes before the one
        // for overlap. The later occurrence takes the place of the earlier.
        if (d == n && std::equal(existing.begin(), existing.end(), fresh.begin())) {
            list.erase(it);
            return;
        }
        if (!(start < b && a < end)) continue;
        if (n >= d && containsBytes(fresh, existing)) {
            list.erase(it);
            return;
        }
        if (d >= n && containsBytes(existing, fresh)) {
            skip = true;
            return;
        }
    }
}

// Returns the digits that follow the found text, directly or after one space. The range only
// selects the text, which is then searched from the start of the collapsed name. For "kick  12"
// the collapsed form is "kick 12", the text ends at 4, the space is passed and "12" is returned.
std::optional<std::string> Pipeline::checkNumberPresence(std::span<const std::uint8_t> fileCleared,
                                                         std::span<const std::uint8_t> normalized,
                                                         std::int32_t foundStart, std::int32_t foundEnd) {
    const auto needle = collapseWhitespace(slice(normalized, foundStart, foundEnd));
    if (needle.empty()) return std::nullopt;
    const auto at = indexOfSubsequence(needle, fileCleared);
    if (!at) return std::nullopt;
    auto p = static_cast<std::size_t>(*at) + needle.size();
    if (p + 1 < fileCleared.size() && fileCleared[p] == ' ') ++p;
    std::string digits;
    for (; p < fileCleared.size() && ascii::isDigit(fileCleared[p]); ++p) digits.push_back(static_cast<char>(fileCleared[p]));
    if (digits.empty()) return std::nullopt;
    return digits;
}

// Reduces runs of spaces to one and drops those at both ends: a space is written only once a later
// byte arrives. Tabs and other whitespace bytes pass unchanged.
std::vector<std::uint8_t> Pipeline::collapseWhitespace(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size());
    bool pendingSpace = false;
    for (auto b : bytes) {
        if (b == ' ') {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out.push_back(' ');
        pendingSpace = false;
        out.push_back(b);
    }
    return out;
}

// Finds the first contiguous run equal to needle. An empty needle is found at 0, even in an empty
// haystack.
std::optional<std::int32_t> Pipeline::indexOfSubsequence(std::span<const std::uint8_t> needle,
                                                         std::span<const std::uint8_t> haystack) {
    if (needle.empty() || needle.size() > haystack.size()) return needle.empty() ? std::optional<std::int32_t>(0) : std::nullopt;
    const auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
    if (it == haystack.end()) return std::nullopt;
    return static_cast<std::int32_t>(it - haystack.begin());
}

} // namespace norvi::rename
