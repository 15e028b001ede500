#include "NorviRenameKit/Internal/Normalizer.h"
#include "NorviRenameKit/Pipeline/NameBuilder.h"
#include "NorviRenameKit/Pipeline/Pipeline.h"

#include <gtest/gtest.h>

namespace norvi::rename {
namespace {

const char* kCleanedNameFixture = R"({"version": 1,
  "instruments": [
    {"category": "STRINGS", "instrument": "Violin", "keep": "vln", "alternatives": ["violin"]},
    {"category": "GUITARS", "instrument": "Guitar", "keep": "gtr", "alternatives": ["guitar", "guitarist"]},
    {"category": "KEYS", "instrument": "Piano", "keep": "pno", "wholeWord": true},
    {"category": "KEYS", "instrument": "Piano", "keep": "pianos"},
    {"category": "OTHERS", "instrument": "Tone", "keep": "tone"},
    {"category": "NUM", "instrument": "Two", "keep": "2"}],
  "generalInfo": [{"category": "CHANNEL", "keep": "l", "alternatives": ["left"]},
                  {"category": "OTHERS", "keep": "pop"}]})";

struct Names {
    std::string cleanedName, name;
    bool othersOnly;
};

Names cleanedNames(const std::string& input) {
    static const Pipeline pipeline{KnowledgeBase::fromData(kCleanedNameFixture)};
    const auto n = Normalizer::normalizeBytes(input);
    const auto out = pipeline.run(n.cleaned, n.normalized, ProcessingLevel::rename);
    return {out.cleanedName, out.name, out.isOthersOnly};
}

TEST(CleanedName, CleanedAndNewNames) {
    struct Case {
        const char* input;
        const char* cleaned;
        const char* renamed;
    } cases[] = {
        {"foo  bar", "FOO BAR", ""},                // no known word
        {"xx guitarist yy", "GUITARIST", "GTR"},    // equal starts: the longer one
        {"vln13 zz", "VLN 13", "VLN 13"},           // number directly after
        {"Violin 3", "VIOLIN 3", "VLN 3"},          // number after one space
        {"gtr B", "GTR", "GTR B"},                  // a lone letter is a positional suffix
        {"gtr L", "GTR L", "GTR L"},                // unless it is a keyword itself
        {"gtr 2", "GTR 2 2", "GTR 2"},              // the hit's number ends with the next hit's digit
        {"__--", "", ""},                           // separators only
    };
    for (const auto& c : cases) {
        const auto n = cleanedNames(c.input);
        EXPECT_EQ(n.cleanedName, c.cleaned) << c.input;
        EXPECT_EQ(n.name, c.renamed) << c.input;
    }
}

TEST(CleanedName, OthersOnlyKeepsTheNamesOwnWords) {
    const auto one = cleanedNames("1k Tone ref");
    EXPECT_EQ(one.name, "1K TONE REF");
    EXPECT_TRUE(one.othersOnly);
    const auto two = cleanedNames("tone pop");
    EXPECT_EQ(two.name, "TONE POP");
    EXPECT_FALSE(two.othersOnly);
}

TEST(CleanedName, MixedWholeWordOwnersSkipTheEdgeTest) {
    // "pianos" is owned by an entry without the whole-word flag: found inside a word
    EXPECT_EQ(cleanedNames("xpianosx").cleanedName, "PIANOS");
    // "pno" is whole-word only
    EXPECT_EQ(cleanedNames("xpnox").cleanedName, "XPNOX");
}

TEST(CleanedName, TrailingNumberSkipsOneSpace) {
    const std::vector<std::uint8_t> b{'a', ' ', '4', '2'};
    EXPECT_EQ(NameBuilder::trailingNumber(1, b), "42");
    EXPECT_EQ(NameBuilder::trailingNumber(0, b), std::nullopt);
    EXPECT_EQ(NameBuilder::trailingNumber(4, b), std::nullopt);
}

} // namespace
} // namespace norvi::rename
