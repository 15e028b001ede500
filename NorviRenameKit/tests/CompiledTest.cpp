/*
 * Writes compiled tables to the binary knowledge-base format and checks that
 * CompiledKB::validating reads them back intact and refuses damaged buffers. compileJson and
 * serialize make a good buffer, u32 and setU32 read and change its little-endian fields, and read
 * hands a copy to the validator. The last test damages bytes at random and requires that whatever
 * is still accepted can be searched within bounds. Many offsets are written out as numbers, so a
 * change of layout must be carried into these tests.
 */
#include "NorviRenameKit/Internal/CompiledKB.h"
#include "NorviRenameKit/Internal/KBBinaryFormat.h"
#include "NorviRenameKit/Internal/KBCompiler.h"
#include "NorviRenameKit/Internal/KBSerializer.h"

#include "NorviRenameKit/tests/KBTestSupport.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace norvi::rename {
namespace {

using Section = KBBinaryFormat::Section;

// Bytes 0xA0 to 0xBF, all different, so a digest written at a shifted position would not compare
// equal.
const std::vector<std::uint8_t> kDigest = [] {
    std::vector<std::uint8_t> d(32);
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = static_cast<std::uint8_t>(0xA0 + i);
    return d;
}();

// The digest is the fixed kDigest, not a hash of the document, and the texts in t.forms are not
// passed on.
Bytes serialize(const KBCompiler::Tables& t) {
    return KBSerializer::serialize(t.version, kDigest, t.entries, t.patternOwners, t.formCategoryCount, t.automaton);
}

using testing::compileJson;

// Copies b into shared ownership, so the caller may go on changing its buffer. With expectDigest
// false the validator gets no digest to compare.
std::optional<CompiledKB> read(const Bytes& b, bool expectDigest = true) {
    auto shared = std::make_shared<const Bytes>(b);
    if (!expectDigest) return CompiledKB::validating(shared, std::nullopt);
    return CompiledKB::validating(shared, std::span<const std::uint8_t>(kDigest));
}

std::uint32_t u32(const Bytes& b, std::size_t at) { return kadro::loadLE<std::uint32_t>(b.data() + at); }
void setU32(Bytes& b, std::size_t at, std::uint32_t v) { kadro::storeLE(b.data() + at, v); }
// The section directory begins at byte 48, after the 32-byte digest at 16, and gives each section
// 8 bytes: offset, then element count. Ten sections end it at byte 128. Section 1, for instance,
// has its offset at 56 and its count at 60.
std::size_t offsetOf(const Bytes& b, Section s) { return u32(b, 48 + 8 * static_cast<std::size_t>(s)); }
std::size_t countOf(const Bytes& b, Section s) { return u32(b, 52 + 8 * static_cast<std::size_t>(s)); }
// The 32-bit element `index` of an integer section.
std::size_t at(const Bytes& b, Section s, std::size_t index) { return offsetOf(b, s) + 4 * index; }

// Compiles to three entries and four patterns: kick 0, kik 1, snare 2, boom 3. The damage cases
// and the trie's node numbers depend on this text.
const std::string kSmallDoc = R"({"version": 9, "instruments": [
    {"category": "Drums", "instrument": "Kick", "keep": "kick", "alternatives": ["kik"], "option": "main"},
    {"category": "drums", "keep": "snare", "wholeWord": true}],
  "generalInfo": [{"category": "dx", "keep": "boom"}]})";

TEST(CompiledTest, emptyKnowledgeBaseLayout) {
    const Bytes b = serialize(compileJson(R"({"version": 0, "instruments": [], "generalInfo": []})"));
    ASSERT_EQ(b.size(), 292u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "NRKB");
    EXPECT_EQ(u32(b, 4), 3u);
    EXPECT_EQ(u32(b, 12), 292u);
    EXPECT_TRUE(std::equal(kDigest.begin(), kDigest.end(), b.begin() + 16));
    // Offsets follow from the counts at 4 bytes per element: 128 + 37 * 4 = 276 after one goto
    // row, + 4 = 280 after one failure link, + 2 * 4 = 288 after two output offsets. Offset tables
    // hold one element more than they describe, hence 2 for one node and 1 for no patterns. An
    // empty section shares its offset with the next.
    const std::pair<std::uint32_t, std::uint32_t> sections[] = {{128, 37}, {276, 1}, {280, 2}, {288, 0}, {288, 0},
                                                                {288, 0},  {288, 1}, {292, 0}, {292, 0}, {292, 0}};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(u32(b, 48 + 8 * i), sections[i].first) << "section " << i;
        EXPECT_EQ(u32(b, 52 + 8 * i), sections[i].second) << "section " << i;
    }
    auto kb = read(b);
    ASSERT_TRUE(kb);
    EXPECT_TRUE(kb->entries.empty());
    EXPECT_TRUE(kb->patternOwners.empty());
    EXPECT_EQ(kb->automaton.nodeCount(), 1);
}

TEST(CompiledTest, entryRecordsAndInternedStrings) {
    const Bytes b = serialize(compileJson(R"({"version": 0, "instruments": [{"category": "DRUMS", "keep": "kick"}],
                                               "generalInfo": [{"category": "DRUMS", "keep": "kick"}]})"));
    const std::size_t strings = offsetOf(b, Section::strings);
    EXPECT_EQ(std::string(b.begin() + strings, b.end()), "DRUMSkick");
    const std::size_t e = offsetOf(b, Section::entries);
    EXPECT_EQ(b[e], 0);
    EXPECT_EQ(b[e + 1], 0xFF);
    // Offset and length pairs into the strings section: category 0, 5 is DRUMS, keep 5, 4 is kick,
    // and an instrument length of 0xFFFFFFFF means none. Four single-byte fields come before them,
    // so a record takes 4 + 6 * 4 = 28 bytes.
    const std::uint32_t record[] = {0, 5, 5, 4, 0, 0xFFFFFFFF};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(u32(b, e + 4 + 4 * i), record[i]);
    EXPECT_EQ(b[e + 28], 2); // the general-information entry shares both strings
    EXPECT_EQ(u32(b, e + 28 + 4), 0u);
    EXPECT_EQ(u32(b, e + 28 + 12), 5u);
    ASSERT_EQ(countOf(b, Section::ownerData), 2u);
    // An owner packs the entry index times two plus the canonical bit: entry 1 gives 1 * 2 + 1 =
    // 3.
    EXPECT_EQ(u32(b, at(b, Section::ownerData, 0)), 1u); // entry 0, canonical
    EXPECT_EQ(u32(b, at(b, Section::ownerData, 1)), 3u); // entry 1, canonical
}

TEST(CompiledTest, roundTripsTheCompiledTables) {
    const auto t = compileJson(kSmallDoc);
    auto kb = read(serialize(t));
    ASSERT_TRUE(kb);
    EXPECT_EQ(kb->version, 9);
    EXPECT_EQ(kb->entries, t.entries);
    EXPECT_EQ(kb->patternOwners, t.patternOwners);
    EXPECT_EQ(kb->formCategoryCount, t.formCategoryCount);
    EXPECT_EQ(kb->automaton.patternLengths(), t.automaton.patternLengths);
    EXPECT_EQ(kb->automaton.nodeCount(), t.automaton.nodeCount);
    const std::string name = "kik snare kick boom";
    // Each match is pattern index, start and excluded end, listed here by ascending end, so kick,
    // pattern 0, comes third.
    EXPECT_EQ(kb->automaton.search({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()}),
              (std::vector<PatternMatch>{{1, 0, 3}, {2, 4, 9}, {0, 10, 14}, {3, 15, 19}}));
}

TEST(CompiledTest, versionKeepsItsLow32BitsSigned) {
    const Bytes b = serialize(compileJson(R"({"version": -1, "instruments": [], "generalInfo": []})"));
    EXPECT_EQ(u32(b, 8), 0xFFFFFFFFu);
    EXPECT_EQ(read(b)->version, -1);
    // 4294967303 is 2^32 + 7, so the low 32 bits leave 7.
    EXPECT_EQ(read(serialize(compileJson(R"({"version": 4294967303, "instruments": [], "generalInfo": []})")))->version, 7);
}

TEST(CompiledTest, digestIsComparedOnlyWhenExpected) {
    Bytes b = serialize(compileJson(kSmallDoc));
    b[20] ^= 1;
    EXPECT_FALSE(read(b));
    EXPECT_TRUE(read(b, false));
    // All 31 bytes agree, so the refusal must come from the length.
    std::vector<std::uint8_t> shortDigest(kDigest.begin(), kDigest.begin() + 31);
    EXPECT_FALSE(CompiledKB::validating(std::make_shared<const Bytes>(serialize(compileJson(kSmallDoc))),
                                        std::span<const std::uint8_t>(shortDigest)));
}

TEST(CompiledTest, lenientFieldsReadAsDocumented) {
    Bytes b = serialize(compileJson(kSmallDoc));
    const std::size_t e = offsetOf(b, Section::entries);
    b[e + 1] = 0xFF; // option: none
    b[e + 2] = 7;    // whole word: any non-zero value
    b[e + 3] = 9;    // reserved: not read
    setU32(b, at(b, Section::formCategoryCount, 0), 0); // category counts: not checked
    auto kb = read(b);
    ASSERT_TRUE(kb);
    EXPECT_FALSE(kb->entries[0].option);
    EXPECT_TRUE(kb->entries[0].wholeWord);
    EXPECT_EQ(kb->formCategoryCount[0], 0);
}

using Damage = std::function<void(Bytes&)>;

// Proves first that the undamaged buffer is accepted, then applies each damage to a fresh copy. No
// case alters the digest, so a rejection comes from the other checks.
void expectRejected(const std::vector<std::pair<const char*, Damage>>& cases) {
    const Bytes good = serialize(compileJson(kSmallDoc));
    ASSERT_TRUE(read(good));
    for (const auto& [what, damage] : cases) {
        Bytes b = good;
        damage(b);
        EXPECT_FALSE(read(b)) << what;
    }
}

TEST(CompiledTest, rejectsDamagedHeadersAndSections) {
    expectRejected({
        {"empty", [](Bytes& b) { b.clear(); }},
        {"127 bytes", [](Bytes& b) { b.resize(127); }},
        {"magic", [](Bytes& b) { b[0] = 'X'; }},
        {"format 2", [](Bytes& b) { setU32(b, 4, 2); }},
        {"total size +1", [](Bytes& b) { setU32(b, 12, static_cast<std::uint32_t>(b.size() + 1)); }},
        {"total size -1", [](Bytes& b) { setU32(b, 12, static_cast<std::uint32_t>(b.size() - 1)); }},
        {"truncated by one byte", [](Bytes& b) { b.pop_back(); }},
        {"unaligned section", [](Bytes& b) { setU32(b, 48 + 8 * 5, u32(b, 48 + 8 * 5) + 2); }},
        {"section one byte past the end", [](Bytes& b) {
             setU32(b, 52 + 8 * 9, static_cast<std::uint32_t>(b.size() - offsetOf(b, Section::strings) + 1));
         }},
        {"huge count", [](Bytes& b) { setU32(b, 52 + 8 * 8, 0xFFFFFFFF); }},
        {"goto count", [](Bytes& b) { setU32(b, 52, u32(b, 52) - 37); }},
        {"no nodes", [](Bytes& b) { setU32(b, 52 + 8, 0); }},
        {"owner offsets count", [](Bytes& b) { setU32(b, 52 + 8 * 6, u32(b, 52 + 8 * 6) - 1); }},
    });
}

TEST(CompiledTest, rejectsOutOfRangeTableValuesAndEntries) {
    expectRejected({
        {"goto value n", [](Bytes& b) { setU32(b, at(b, Section::gotoTable, 0), u32(b, 52 + 8)); }},
        {"negative fail", [](Bytes& b) { setU32(b, at(b, Section::fail, 1), 0xFFFFFFFF); }},
        {"output value P", [](Bytes& b) { setU32(b, at(b, Section::outputData, 0), u32(b, 52 + 8 * 4)); }},
        {"output offsets not starting at 0", [](Bytes& b) { setU32(b, at(b, Section::outputOffsets, 0), 1); }},
        {"decreasing owner offsets", [](Bytes& b) {
             // Makes the offsets run 0, 2, 1 with the first and last left valid, so it takes a
             // comparison of neighbours to catch it.
             setU32(b, at(b, Section::ownerOffsets, 1), 2);
             setU32(b, at(b, Section::ownerOffsets, 2), 1);
         }},
        {"negative pattern length", [](Bytes& b) { setU32(b, at(b, Section::patternLengths, 0), 0xFFFFFFFF); }},
        {"owner entry index E", [](Bytes& b) { setU32(b, at(b, Section::ownerData, 0), 2 * 3); }},
        {"negative owner", [](Bytes& b) { setU32(b, at(b, Section::ownerData, 0), 0x80000001); }},
        {"kind 3", [](Bytes& b) { b[offsetOf(b, Section::entries)] = 3; }},
        {"option 4", [](Bytes& b) { b[offsetOf(b, Section::entries) + 1] = 4; }},
        {"category length none", [](Bytes& b) { setU32(b, offsetOf(b, Section::entries) + 8, 0xFFFFFFFF); }},
        {"keep past strings", [](Bytes& b) { setU32(b, offsetOf(b, Section::entries) + 12, 0xFFFFFFF0); }},
        {"instrument past strings", [](Bytes& b) { setU32(b, offsetOf(b, Section::entries) + 24, 1000); }},
        {"category not UTF-8", [](Bytes& b) { b[offsetOf(b, Section::strings)] = 0xFF; }},
        {"overlong UTF-8", [](Bytes& b) {
             // 0xC0 0x80 has the shape of a lead and a continuation byte but encodes zero in two
             // bytes, which UTF-8 forbids; checking the bit shape alone would let it pass.
             b[offsetOf(b, Section::strings)] = 0xC0;
             b[offsetOf(b, Section::strings) + 1] = 0x80;
         }},
    });
}

// Nodes of kSmallDoc's trie: kick 1-4, kik 5, snare 6-10, boom 11-14.
constexpr std::size_t kSymbolK = 'k' - 'a';
// Column of the letter in a node's goto row; rows are 37 wide, so the edge of node 4 for k is
// element 4 * 37 + 10.
constexpr std::size_t kSymbolC = 'c' - 'a';

// A search falls back along failure links, so each must lead to a shallower node or the walk may
// never end. Goto edges must form a tree: node 3 is already reached from node 2, so an edge from
// the root gives it two parents. Length 5 for kick at depth 4 would make a match at the start of a
// name begin at -1.
TEST(CompiledTest, rejectsTablesThatDoNotFormATrie) {
    expectRejected({
        {"failure link to itself", [](Bytes& b) { setU32(b, at(b, Section::fail, 4), 4); }},
        {"failure link to a deeper node", [](Bytes& b) { setU32(b, at(b, Section::fail, 1), 4); }},
        {"failure link to an unreachable depth", [](Bytes& b) { setU32(b, at(b, Section::fail, 2), 2); }},
        {"root fails elsewhere", [](Bytes& b) { setU32(b, at(b, Section::fail, 0), 1); }},
        {"goto back to an ancestor", [](Bytes& b) { setU32(b, at(b, Section::gotoTable, 4 * 37 + kSymbolK), 1); }},
        {"two parents", [](Bytes& b) { setU32(b, at(b, Section::gotoTable, kSymbolC), 3); }},
        {"pattern longer than its node's depth",
         [](Bytes& b) { setU32(b, at(b, Section::patternLengths, 0), 5); }},
    });
}

TEST(CompiledTest, randomlyDamagedBuffersAreRejectedOrSafeToSearch) {
    const Bytes good = serialize(compileJson(kSmallDoc));
    const std::string names[] = {"kick drum", "kikick snare boom", "snar", "", "k i c k"};
    // The fixed seed repeats the same rounds with a given standard library.
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> position(0, good.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int round = 0; round < 3000; ++round) {
        Bytes b = good;
        for (int flips = 1 + round % 3; flips > 0; --flips) b[position(rng)] = static_cast<std::uint8_t>(value(rng));
        // No digest is expected, so damage to its bytes alone does not end the round before the
        // search.
        auto kb = read(b, false);
        if (!kb) continue;
        for (const auto& name : names) {
            const auto span = std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
            // Getting past this loop also shows that the search terminates.
            for (const auto& m : kb->automaton.search(span)) {
                ASSERT_LE(0, m.start);
                ASSERT_LE(m.start, m.end);
                ASSERT_LE(m.end, static_cast<std::int32_t>(name.size()));
                ASSERT_LT(static_cast<std::size_t>(m.patternIndex), kb->patternOwners.size());
                for (const auto& owner : kb->patternOwners[static_cast<std::size_t>(m.patternIndex)])
                    ASSERT_LT(static_cast<std::size_t>(owner.entryIndex), kb->entries.size());
            }
        }
    }
}

} // namespace
} // namespace norvi::rename
