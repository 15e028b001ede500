/*
 * Tests keyword search on automata that were built, flattened, serialized and read back by the
 * validating reader before any text is searched. Fixed cases pin overlaps, report order, unknown
 * bytes, upper case and empty patterns, some checks look at the builder's own nodes, and random
 * names are compared with a plain scan. A match reads as pattern index, start and exclusive end.
 */
#include "NorviRenameKit/Internal/AhoCorasick.h"
#include "NorviRenameKit/Internal/CompiledKB.h"
#include "NorviRenameKit/Internal/KBSerializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

namespace norvi::rename {
namespace {

using M = PatternMatch;

// The patterns' automaton as the validating reader hands it out (no entries, one owner list per pattern).
CompiledAutomaton compiledOver(const std::vector<std::string>& patterns) {
    const FlatAutomaton flat = AhoCorasick(patterns).flattened();
    const std::size_t p = patterns.size();
    const std::vector<std::uint8_t> digest(32, 0xAB);
    auto buffer = std::make_shared<const Bytes>(KBSerializer::serialize(
        1, digest, {}, std::vector<std::vector<KnowledgeBase::FormOwner>>(p), std::vector<std::int32_t>(p, 1), flat));
    auto kb = CompiledKB::validating(buffer, std::nullopt);
    // Throws instead of using ASSERT, which works only in functions returning void.
    if (!kb) throw std::runtime_error("test automaton did not validate");
    return kb->automaton;
}

std::vector<M> search(const CompiledAutomaton& a, std::string_view text) {
    return a.search({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(AutomatonTest, reportsOverlapsLongestFirstAtEachEnd) {
    // Both forms ending at 9 are reported, 0-9 before 5-9; "kick" precedes them because it ends at
    // 4.
    EXPECT_EQ(search(compiledOver({"kick", "kick drum", "drum"}), "kick drum"),
              (std::vector<M>{{0, 0, 4}, {1, 0, 9}, {2, 5, 9}}));
    EXPECT_EQ(search(compiledOver({"bass", "ass"}), "bass"), (std::vector<M>{{0, 0, 4}, {1, 1, 4}}));
    // equal patterns share a node and are reported in insertion order at every occurrence
    EXPECT_EQ(search(compiledOver({"tom", "x", "tom"}), "tom tom"),
              (std::vector<M>{{0, 0, 3}, {2, 0, 3}, {0, 4, 7}, {2, 4, 7}}));
}

TEST(AutomatonTest, bytesWithoutSymbolCutMatchesAndCaseIsNotFolded) {
    auto a = compiledOver({"kick"});
    EXPECT_TRUE(search(a, "KICK").empty());
    EXPECT_TRUE(search(a, "ki.ck").empty());
    // The literal is split because c is a hex digit and would otherwise join the escape before it.
    EXPECT_TRUE(search(a, "ki\xc3\xa9" "ck").empty());
    EXPECT_TRUE(search(a, "").empty());
    EXPECT_EQ(search(a, "kick"), (std::vector<M>{{0, 0, 4}}));
    EXPECT_EQ(search(a, "kic.kick"), (std::vector<M>{{0, 4, 8}}));
}

TEST(AutomatonTest, upperCaseEdgesAreLeftOutButSharedPrefixesStillMatch) {
    auto a = compiledOver({"snAre", "sn"});
    // "snAre" is not found even where the text spells it exactly at 6-11; only its prefix "sn", a
    // pattern of its own, is.
    EXPECT_EQ(search(a, "snare snAre"), (std::vector<M>{{1, 0, 2}, {1, 6, 8}}));
}

TEST(AutomatonTest, withoutNonEmptyPatternsThereIsOneNodeThatNeverReports) {
    AhoCorasick builder({"", ""});
    EXPECT_EQ(builder.nodes().size(), 1u);
    // Empty patterns keep their slot, so pattern indexes still line up with the input list.
    EXPECT_EQ(builder.patternLengths(), (std::vector<std::int32_t>{0, 0}));
    auto a = compiledOver({"", ""});
    EXPECT_EQ(a.nodeCount(), 1);
    EXPECT_TRUE(search(a, "anything at all").empty());
}

TEST(AutomatonTest, failureLinksAndOutputsOfTheBuilder) {
    AhoCorasick builder({"he", "she", "his", "hers"});
    const auto& nodes = builder.nodes();
    // node numbers follow creation: h1 e2 s3 h4 e5 i6 s7 r8 s9
    ASSERT_EQ(nodes.size(), 10u);
    EXPECT_EQ(nodes[5].fail, 2);  // "she" -> "he"
    EXPECT_EQ(nodes[4].fail, 1);  // "sh" -> "h"
    EXPECT_EQ(nodes[7].fail, 3);  // "his" -> "s"
    EXPECT_EQ(nodes[9].fail, 3);  // "hers" -> "s"
    // Node 5 lists its own pattern 1 first and then pattern 0, reached over its failure link,
    // which gives longest first.
    EXPECT_EQ(nodes[5].outputs, (std::vector<std::int32_t>{1, 0}));
}

// Every occurrence, ordered by end, then longest first, then pattern index.
std::vector<M> bruteForce(const std::vector<std::string>& patterns, const std::string& text) {
    std::vector<M> out;
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        const auto& pat = patterns[p];
        // An empty pattern would compare equal at each position, while the automaton never reports
        // one.
        if (pat.empty()) continue;
        for (std::size_t i = 0; i + pat.size() <= text.size(); ++i)
            if (text.compare(i, pat.size(), pat) == 0)
                out.push_back({static_cast<std::int32_t>(p), static_cast<std::int32_t>(i),
                               static_cast<std::int32_t>(i + pat.size())});
    }
    // The lengths are swapped between the two tuples to sort them descending: with equal ends, 0-9
    // gets key 4 against 9 for 5-9 and so comes first.
    std::sort(out.begin(), out.end(), [](const M& a, const M& b) {
        return std::make_tuple(a.end, b.end - b.start, a.patternIndex) <
               std::make_tuple(b.end, a.end - a.start, b.patternIndex);
    });
    return out;
}

TEST(AutomatonTest, agreesWithBruteForceOnRandomNames) {
    // The fixed seed repeats the same names on each run with one standard library. "K" and "."
    // occur in texts only, so they cut matches, and lengths from 0 let empty patterns turn up.
    std::mt19937 rng(20261216);
    const std::string patternAlphabet = "abc 1";
    const std::string textAlphabet = "abc 1K.";
    auto randomText = [&](const std::string& alphabet, int maxLength) {
        std::string s(std::uniform_int_distribution<int>(0, maxLength)(rng), ' ');
        for (auto& c : s) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> patterns(std::uniform_int_distribution<int>(1, 12)(rng));
        for (auto& p : patterns) p = randomText(patternAlphabet, 4);
        auto a = compiledOver(patterns);
        for (int n = 0; n < 20; ++n) {
            const std::string name = randomText(textAlphabet, 24);
            ASSERT_EQ(search(a, name), bruteForce(patterns, name)) << "name '" << name << "' round " << round;
        }
    }
}

} // namespace
} // namespace norvi::rename
