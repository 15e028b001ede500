#include "NorviRenameKit/Internal/Normalizer.h"
#include "NorviRenameKit/Pipeline/Pipeline.h"

#include <gtest/gtest.h>

namespace norvi::rename {
namespace {

const char* kPipelineFixture = R"({"version": 1,
  "instruments": [
    {"category": "Guitars", "instrument": "Guitar", "keep": "gtr", "alternatives": ["guitar"]},
    {"category": "GUITARS", "instrument": "Bass guitar", "keep": "bassgtr"},
    {"category": "STRINGS", "instrument": "Strings", "keep": "str", "alternatives": ["strings"]},
    {"category": "STRINGS", "instrument": "Violin", "keep": "vln"},
    {"category": "KEYS", "instrument": "Keys", "keep": "pn"},
    {"category": "DX", "instrument": "Boom", "keep": "boom"},
    {"category": "FX", "instrument": "Boom hit", "keep": "boom", "wholeWord": true}],
  "generalInfo": [{"category": "CHANNEL", "keep": "mono", "alternatives": ["mn"]}]})";

struct Fixture : ::testing::Test {
    Pipeline pipeline{KnowledgeBase::fromData(kPipelineFixture)};
    Pipeline::Output run(const std::string& name, ProcessingLevel level = ProcessingLevel::classify) const {
        auto n = Normalizer::normalizeBytes(name);
        return pipeline.run(n.cleaned, n.normalized, level);
    }
    static std::vector<std::string> keywords(const HitList& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h->keyword + "@" + std::to_string(h->start));
        return out;
    }
};

TEST_F(Fixture, NameWithoutKeywordsGivesNoHitsAndNoNames) {
    const auto out = run("zzz qqq");
    EXPECT_TRUE(out.instruments.empty());
    EXPECT_TRUE(out.generalInfo.empty());
    EXPECT_TRUE(out.leftoverCategorizable.empty());
    EXPECT_EQ(out.cleanedName, "");
    EXPECT_EQ(out.name, "");
}

TEST_F(Fixture, KeywordWrittenTwiceGivesOneHitAtTheSecondOccurrence) {
    const auto out = run("vln x vln");
    EXPECT_EQ(keywords(out.instruments), std::vector<std::string>{"vln@6"});
}

TEST_F(Fixture, WholeWordRulesForShortAndStrForms) {
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"xpnx", false}, // two letters inside a word
        {"xPn", true},   // lower-case then upper-case boundary
        {"2pn3", true},  // digits are boundaries
        {"xstrx", false}, // "str" always needs word edges
        {"xvlnx", true},  // other three-letter forms need none
    };
    for (const auto& c : cases) EXPECT_EQ(!run(c.name).instruments.empty(), c.found) << c.name;
}

TEST_F(Fixture, OverlappingOccurrencesOfOneFormGiveOneCandidate) {
    // "strstr" has "str" at 0 and 3; neither overlaps, both fail word edges inside the word
    EXPECT_TRUE(run("strstr").instruments.empty());
    EXPECT_EQ(keywords(run("str str").instruments), std::vector<std::string>{"str@4"});
}

TEST_F(Fixture, NumbersFollowTheFirstOccurrenceOfTheText) {
    EXPECT_EQ(run("vln 12").instruments.at(0)->possibleNumber, "12");
    EXPECT_EQ(run("vln12").instruments.at(0)->possibleNumber, "12");
    EXPECT_EQ(run("vln").instruments.at(0)->possibleNumber, std::nullopt);
}

TEST_F(Fixture, SharedFormGoesToTheLaterEntryAndContainedWordsDrop) {
    const auto boom = run("boom");
    ASSERT_EQ(boom.instruments.size(), 1u);
    EXPECT_EQ(boom.instruments[0]->category, "FX");
    // "gtr" lies inside "bassgtr" at a case boundary; the longer form survives
    const auto bass = run("bassgtr");
    EXPECT_EQ(keywords(bass.instruments), std::vector<std::string>{"bassgtr@0"});
    // a general-information hit is collected beside the instrument
    const auto mono = run("gtr mono");
    EXPECT_EQ(keywords(mono.generalInfo), std::vector<std::string>{"mono@4"});
}

TEST_F(Fixture, CategoriesAreUpperCasedAndCountedPerForm) {
    const auto out = run("guitar");
    ASSERT_EQ(out.instruments.size(), 1u);
    EXPECT_EQ(out.instruments[0]->category, "GUITARS");
    EXPECT_FALSE(out.instruments[0]->isCanonical);
    EXPECT_EQ(run("boom").instruments[0]->formCategoryCount, 2);
}

TEST(PipelineHelpers, CollapseAndSearch) {
    const std::vector<std::uint8_t> raw{' ', 'a', ' ', ' ', 'b', ' '};
    EXPECT_EQ(Pipeline::collapseWhitespace(raw), (std::vector<std::uint8_t>{'a', ' ', 'b'}));
    const std::vector<std::uint8_t> hay{'a', 'b', ' ', '7'};
    EXPECT_EQ(Pipeline::checkNumberPresence(hay, hay, 0, 2), "7");
    // a space at the very end is not skipped
    const std::vector<std::uint8_t> tail{'a', 'b', ' '};
    EXPECT_EQ(Pipeline::checkNumberPresence(tail, tail, 0, 2), std::nullopt);
}

} // namespace
} // namespace norvi::rename

namespace norvi::rename {
namespace {

const char* kCompoundFixture = R"({"version": 1,
  "instruments": [
    {"category": "FX", "instrument": "Break", "keep": "break", "wholeWord": true},
    {"category": "FOLEY", "instrument": "Glass", "keep": "glass", "wholeWord": true},
    {"category": "AMB", "instrument": "Rain", "keep": "rain", "wholeWord": true},
    {"category": "AMB", "instrument": "Wind", "keep": "wind", "wholeWord": true},
    {"category": "WEAPONS", "instrument": "Shield", "keep": "shield", "wholeWord": true},
    {"category": "VO", "instrument": "Voice-over", "keep": "vo", "wholeWord": true},
    {"category": "STRINGS", "instrument": "Strings", "keep": "str"}],
  "generalInfo": [{"category": "CHANNEL", "keep": "mono"}]})";

TEST(CompoundWords, WordsWithoutBoundariesSplitIntoKnownForms) {
    const Pipeline pipeline{KnowledgeBase::fromData(kCompoundFixture)};
    const auto found = [&pipeline](const std::string& name) {
        const auto n = Normalizer::normalizeBytes(name);
        const auto out = pipeline.run(n.cleaned, n.normalized, ProcessingLevel::classify);
        std::string text;
        for (const auto* list : {&out.instruments, &out.generalInfo})
            for (const auto& h : *list) text += (text.empty() ? "" : " ") + h->keyword + "@" + std::to_string(h->start);
        return text;
    };
    struct Case {
        const char* name;
        const char* hits;
    } cases[] = {
        {"breakglass", "break@0 glass@5"},  {"BREAKGLASS", "break@0 glass@5"},
        {"Breakglass2", "break@0 glass@5"}, {"BreakGlass", "break@0 glass@5"}, // a case change splits already
        {"glassmono", "glass@0 mono@5"},    // a general-information form is a known part
        {"breakglassx", ""},                // every letter of the word must belong to a part
        {"sharpglass", ""},                 {"rainbow", ""},
        {"voglass", ""},                    // two-letter forms are no parts
        {"strglass", ""},                   // nor is "str"
        {"windshield", "wind@0 shield@4"},  // the parts disagree: both stay, so nothing is decided
        {"rain-windshield", "rain@0"},      // a word read whole outranks the parts of a compound
    };
    for (const auto& c : cases) EXPECT_EQ(found(c.name), c.hits) << c.name;
}

} // namespace
} // namespace norvi::rename
