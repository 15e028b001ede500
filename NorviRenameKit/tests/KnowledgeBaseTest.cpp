/*
 * Compiles small JSON documents and checks the resulting tables: entries, their distinct search
 * forms, the owners of each form and the automaton. doc wraps entry fragments into a full
 * document, compileJson decodes and compiles it, and expectInvariants checks the cross-references
 * between the tables before exact values are compared. Owners refer to entries by position, and
 * forms, owners and category counts run in parallel, so a change to one table's order must be
 * matched in the others.
 */
#include "NorviRenameKit/Internal/KBCompiler.h"

#include "NorviRenameKit/tests/KBTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace norvi::rename {
namespace {

using Kind = KnowledgeBase::EntryKind;
using Option = KnowledgeBase::Option;
using Owner = KnowledgeBase::FormOwner;

using testing::compileJson;

// The fragments are pasted in unchecked, so callers give comma-separated objects, an empty string
// for none, or faulty text on purpose.
std::string doc(const std::string& instruments, const std::string& generalInfo = "") {
    return R"({"version": 4, "instruments": [)" + instruments + R"(], "generalInfo": [)" + generalInfo + "]}";
}

// The invariants every compilation keeps.
void expectInvariants(const KBCompiler::Tables& t) {
    // Owners point at entries by index, so an id must equal its position even after entries are
    // dropped.
    for (std::size_t i = 0; i < t.entries.size(); ++i) EXPECT_EQ(t.entries[i].id, static_cast<std::int32_t>(i));
    // Fatal checks, because the loop below indexes both tables by form.
    ASSERT_EQ(t.patternOwners.size(), t.forms.size());
    ASSERT_EQ(t.formCategoryCount.size(), t.forms.size());
    EXPECT_EQ(std::set<std::string>(t.forms.begin(), t.forms.end()).size(), t.forms.size());
    std::vector<int> canonicalPerEntry(t.entries.size(), 0);
    for (std::size_t f = 0; f < t.forms.size(); ++f) {
        const auto& owners = t.patternOwners[f];
        ASSERT_FALSE(owners.empty());
        EXPECT_GE(t.formCategoryCount[f], 1);
        for (std::size_t k = 0; k < owners.size(); ++k) {
            ASSERT_LT(owners[k].entryIndex, static_cast<std::int32_t>(t.entries.size()));
            if (k > 0) {
                EXPECT_LT(owners[k - 1].entryIndex, owners[k].entryIndex); // entry order, once each
            }
            if (owners[k].isCanonical) ++canonicalPerEntry[owners[k].entryIndex];
        }
    }
    // Zero is allowed: a keep whose form is empty leaves its entry without a canonical form.
    for (int c : canonicalPerEntry) EXPECT_LE(c, 1);
    EXPECT_EQ(t.automaton.patternLengths.size(), t.forms.size());
}

TEST(KnowledgeBaseTest, entriesKindsOptionsAndCategories) {
    // Entries without a keep, or with an empty one, are dropped with their alternatives, and the
    // ids close up: street, the eighth instrument, gets id 5. Options info and weak make an entry
    // categorizable instead of an instrument; Main, in the wrong case, counts as no option.
    // Categories are upper-cased, with the sharp s becoming SS.
    auto t = compileJson(doc(R"(
        {"category": "drums", "instrument": "Kick", "keep": "kick", "option": "main", "wholeWord": true},
        {"category": "Gtr", "keep": "guitar", "option": "strong"},
        {"category": "x", "keep": "pad", "option": "info"},
        {"category": "x", "keep": "fx", "option": "weak"},
        {"category": "x", "keep": "bass", "option": "Main"},
        {"category": "x", "alternatives": ["nope"]},
        {"category": "x", "keep": "", "alternatives": ["nope"]},
        {"category": "stra\u00dfe", "keep": "street"})",
                             R"({"category": "dx", "type": "t", "keep": "boom", "wholeWord": true},
                                {"category": "dx", "type": "t"})"));
    expectInvariants(t);
    EXPECT_EQ(t.version, 4);
    using E = KnowledgeBase::Entry;
    const std::vector<E> expected{
        {0, Kind::instrument, "DRUMS", "Kick", "kick", Option::main, true},
        {1, Kind::instrument, "GTR", std::nullopt, "guitar", Option::strong, false},
        {2, Kind::categorizable, "X", std::nullopt, "pad", Option::info, false},
        {3, Kind::categorizable, "X", std::nullopt, "fx", Option::weak, false},
        {4, Kind::instrument, "X", std::nullopt, "bass", std::nullopt, false},
        {5, Kind::instrument, "STRASSE", std::nullopt, "street", std::nullopt, false},
        {6, Kind::generalInfo, "DX", std::nullopt, "boom", std::nullopt, true},
    };
    EXPECT_EQ(t.entries, expected);
    EXPECT_EQ(t.forms, (std::vector<std::string>{"kick", "guitar", "pad", "fx", "bass", "street", "boom"}));
}

TEST(KnowledgeBaseTest, formsOwnersAndCategoryCounts) {
    // Separators become a space: kick! gives kick plus a space, kick-drum gives the same form as
    // kick drum, and -- gives a lone space. The katakana words give no form at all, so entry 3 is
    // reached through shaker alone.
    auto t = compileJson(doc(R"(
        {"category": "Drums", "keep": "kick", "alternatives": ["Kick", "kick!", "KICK", "kick-drum", "kick drum", "kick"]},
        {"category": "DRUMS", "keep": "kick drum"},
        {"category": "PERC", "keep": "--", "alternatives": ["\u30ad\u30c3\u30af", "Kick"]},
        {"category": "PERC", "keep": "\u30ad\u30c3\u30af", "alternatives": ["shaker"]})"));
    expectInvariants(t);
    // letter case and a trailing separator make distinct forms; one form per entry however often written
    EXPECT_EQ(t.forms, (std::vector<std::string>{"kick", "Kick", "kick ", "KICK", "kick drum", " ", "shaker"}));
    // The repeated kick among the alternatives neither adds an owner nor clears the canonical flag
    // set by the keep.
    EXPECT_EQ(t.patternOwners[0], (std::vector<Owner>{{0, true}}));
    EXPECT_EQ(t.patternOwners[1], (std::vector<Owner>{{0, false}, {2, false}}));
    EXPECT_EQ(t.patternOwners[4], (std::vector<Owner>{{0, false}, {1, true}}));
    EXPECT_EQ(t.patternOwners[5], (std::vector<Owner>{{2, true}}));   // a keep of separators only
    EXPECT_EQ(t.patternOwners[6], (std::vector<Owner>{{3, false}}));  // a keep with an empty form
    // Drums and DRUMS are one category; DRUMS and PERC are two
    EXPECT_EQ(t.formCategoryCount, (std::vector<std::int32_t>{1, 2, 1, 1, 1, 1, 1}));
}

TEST(KnowledgeBaseTest, emptyDocumentGivesOneNodeAndAdjectivesChangeNothing) {
    auto empty = compileJson(doc(""));
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_TRUE(empty.forms.empty());
    EXPECT_EQ(empty.automaton.nodeCount, 1);

    // Adjectives are optional and do not reach the tables, though the next test shows that their
    // shape is still checked on decoding.
    const std::string body = R"("instruments": [{"category": "a", "keep": "kick"}], "generalInfo": [])";
    auto plain = compileJson(R"({"version": 1, )" + body + "}");
    auto withAdjectives = compileJson(R"({"version": 1, "adjectives": {"big": ["huge", "large"]}, )" + body + "}");
    EXPECT_EQ(plain.entries, withAdjectives.entries);
    EXPECT_EQ(plain.forms, withAdjectives.forms);
    EXPECT_EQ(plain.automaton, withAdjectives.automaton);
}

TEST(KnowledgeBaseTest, documentsThatDoNotDecodeThrow) {
    // Covers a required key left out, a value of the wrong type, cut-off text and a root that is
    // not an object. A missing keep is not listed because it drops the entry instead of failing.
    const std::string bad[] = {
        "not json",
        R"({"version": 1, "instruments": [], "generalInfo": [)",
        R"({"instruments": [], "generalInfo": []})",
        R"({"version": 1, "generalInfo": []})",
        R"({"version": 1, "instruments": []})",
        R"({"version": "1", "instruments": [], "generalInfo": []})",
        R"({"version": 1.5, "instruments": [], "generalInfo": []})",
        doc(R"({"keep": "kick"})"),
        doc(R"({"category": "a", "keep": 5})"),
        doc(R"({"category": "a", "keep": "k", "wholeWord": "yes"})"),
        doc(R"({"category": "a", "keep": "k", "alternatives": "kk"})"),
        doc(R"({"category": "a", "keep": "k", "alternatives": [1]})"),
        doc("", R"({"keep": "boom"})"),
        R"({"version": 1, "instruments": [], "generalInfo": [], "adjectives": {"big": "huge"}})",
        R"({"version": 1, "instruments": [], "generalInfo": [], "adjectives": []})",
        "[]",
    };
    for (const auto& json : bad) EXPECT_THROW(compileJson(json), kadro::DecodingError) << json;
}

} // namespace
} // namespace norvi::rename
