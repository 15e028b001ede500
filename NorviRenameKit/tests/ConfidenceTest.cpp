/*
 * Pins the confidence formula: 0.55 plus 0.3 times the raw score plus 0.15 times the covered part
 * of the name, all scaled by the category's share. hit builds the inputs; Confidence::score works
 * out the shares and stores the raw score in the shared Hit, which some tests read afterwards.
 */
#include "NorviRenameKit/Pipeline/Confidence.h"

#include <gtest/gtest.h>

namespace norvi::rename {
namespace {

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

HitRef hit(std::string category, std::int32_t start, std::int32_t end, std::optional<KnowledgeBase::Option> option,
           bool canonical = true) {
    auto h = std::make_shared<Hit>();
    h->category = std::move(category);
    h->keyword = "kw";
    h->start = start;
    h->end = end;
    h->option = option;
    h->isCanonical = canonical;
    return h;
}

TEST(Confidence, NoInstrumentGivesZero) {
    const auto s = Confidence::score({}, {hit("CH", 0, 4, {})}, bytes("mono"));
    EXPECT_TRUE(s.categoryScores.empty());
    EXPECT_EQ(s.confidence, 0);
}

TEST(Confidence, StrongCanonicalHitCoveringTheNameScoresOne) {
    const auto name = bytes("strings");
    HitList instruments{hit("STRINGS", 0, 7, KnowledgeBase::Option::strong)};
    // Seven bytes give 7 * 0.115 + 0.3 = 1.105, which is capped at 1 before the 0.92 for a
    // non-canonical form applies.
    auto s = Confidence::score(instruments, {}, name);
    EXPECT_DOUBLE_EQ(s.confidence, 1.0);
    EXPECT_DOUBLE_EQ(s.categoryScores.at("STRINGS"), 1.0);

    instruments = {hit("STRINGS", 0, 7, KnowledgeBase::Option::strong, false)};
    s = Confidence::score(instruments, {}, name);
    EXPECT_DOUBLE_EQ(instruments[0]->score, 0.92);
    EXPECT_DOUBLE_EQ(s.confidence, 0.55 + 0.3 * 0.92 + 0.15);
}

TEST(Confidence, MergedHitCoversNothing) {
    auto merged = hit("STRINGS", 0, 0, {});
    merged->entryId = -1;
    HitList instruments{merged};
    const auto s = Confidence::score(instruments, {hit("CH", 0, 2, {})}, bytes("ab cd"));
    // The merged hit skips the length factor, which would give 0.9 * (2 * 0.115 + 0.3) = 0.477.
    // The general hit covers 2 of 4 non-space bytes.
    EXPECT_DOUBLE_EQ(merged->score, 0.9);
    EXPECT_DOUBLE_EQ(s.confidence, 0.55 + 0.3 * 0.9 + 0.15 * 0.5);
}

TEST(Confidence, EqualCategoriesSplitTheShare) {
    HitList instruments{hit("A", 0, 3, {}), hit("B", 4, 7, {})};
    const auto s = Confidence::score(instruments, {}, bytes("abc def"));
    EXPECT_DOUBLE_EQ(s.categoryScores.at("A"), 0.5);
    EXPECT_DOUBLE_EQ(s.categoryScores.at("B"), 0.5);
    const double raw = 0.9 * (3 * 0.115 + 0.3);
    EXPECT_DOUBLE_EQ(s.confidence, 0.5 * (0.55 + 0.3 * raw + 0.15));
}

TEST(Confidence, RawScoreFactorsAndCoverageOfSpaces) {
    auto h = hit("A", 0, 0, KnowledgeBase::Option::info, false);
    h->keyword = "abcd"; // no bytes covered: the keyword's length counts
    h->formCategoryCount = 2;
    EXPECT_DOUBLE_EQ(Confidence::rawScore(*h), 0.45 * (4 * 0.115 + 0.3) * 0.5 * 0.92);
    // A name of spaces has nothing to cover, and the result is 0 rather than a division by zero.
    EXPECT_EQ(Confidence::coverage({hit("A", 0, 2, {})}, {}, bytes("   ")), 0);
}

} // namespace
} // namespace norvi::rename
