#include "NorviRenameKit/NorviClassifier.h"

#include <gtest/gtest.h>

#include <atomic>

namespace norvi::rename {
namespace {

const char* kClassifierFixture = R"({"version": 1,
  "instruments": [
    {"category": "STRINGS", "instrument": "Violin", "keep": "vln"},
    {"category": "STRINGS", "instrument": "Viola", "keep": "vla"},
    {"category": "GUITARS", "instrument": "Guitar", "keep": "gtr"}],
  "generalInfo": [{"category": "CHANNEL", "keep": "mono"}]})";

KnowledgeBase fixture() { return KnowledgeBase::fromData(kClassifierFixture); }

TEST(Classifier, NameWithoutInstrumentAndNoResolver) {
    const NorviClassifier classifier(fixture());
    const auto r = classifier.classify("mono zzz", ProcessingLevel::classify);
    EXPECT_TRUE(r.categories.empty());
    EXPECT_TRUE(r.instruments.empty());
    EXPECT_TRUE(r.keywords.empty());
    EXPECT_EQ(r.confidence, 0);
    EXPECT_TRUE(r.categoryScores.empty());
    EXPECT_TRUE(r.isUncertain);
}

TEST(Classifier, ResolverGuessesOnlyWithoutInstruments) {
    std::atomic<int> calls{0};
    ResolutionContext seen;
    const NorviClassifier::ModelResolver resolver = [&](const ResolutionContext& c) -> std::optional<ModelGuess> {
        ++calls;
        seen = c;
        return ModelGuess{"strings", "Cello Section", 0.7};
    };
    const NorviClassifier classifier(fixture(), resolver);
    const auto r = classifier.classify("mono zzz", ProcessingLevel::classify);
    EXPECT_EQ(r.categories, std::vector<std::string>{"STRINGS"});
    EXPECT_EQ(r.instruments, std::vector<std::string>{"Cello Section"});
    EXPECT_TRUE(r.keywords.empty());
    EXPECT_EQ(r.categoryScores, (std::map<std::string, double>{{"STRINGS", 1.0}}));
    EXPECT_EQ(r.confidence, 0.7);
    EXPECT_FALSE(r.isUncertain);
    EXPECT_EQ(seen.cleanedName, "MONO ZZZ");
    EXPECT_EQ(seen.generalInfoKeywords, std::vector<std::string>{"mono"});

    classifier.classify("gtr", ProcessingLevel::classify);
    EXPECT_EQ(calls, 1);

    const NorviClassifier silent(fixture(), [](const ResolutionContext&) { return std::optional<ModelGuess>{}; });
    EXPECT_EQ(silent.classify("mono zzz", ProcessingLevel::classify),
              NorviClassifier(fixture()).classify("mono zzz", ProcessingLevel::classify));
}

TEST(Classifier, LevelsAndMatches) {
    const NorviClassifier classifier(fixture());
    const auto classify = classifier.classify("gtr 1", ProcessingLevel::classify);
    EXPECT_FALSE(classify.isUncertain);
    EXPECT_FALSE(classify.cleanedName || classify.name);
    EXPECT_TRUE(classify.matches.empty());

    const auto clean = classifier.classify("gtr 1", ProcessingLevel::clean);
    EXPECT_EQ(clean.cleanedName, "GTR 1");
    EXPECT_EQ(clean.name, std::nullopt);
    ASSERT_EQ(clean.matches.size(), 1u);
    EXPECT_EQ(clean.matches[0].matchedText, "gtr");
    EXPECT_EQ(clean.matches[0].range, (std::vector<std::int32_t>{0, 3}));

    const auto renamed = classifier.classify("gtr 1", ProcessingLevel::rename);
    EXPECT_EQ(renamed.name, "GTR 1");

    // two strings merge into one hit that covers no byte
    const auto merged = classifier.classify("vln vla", ProcessingLevel::clean);
    ASSERT_EQ(merged.matches.size(), 1u);
    EXPECT_EQ(merged.matches[0].matchedText, "vln vla");
    EXPECT_EQ(merged.matches[0].range, (std::vector<std::int32_t>{0, 0}));
    EXPECT_FALSE(merged.isUncertain);

    const auto two = classifier.classify("vln gtr", ProcessingLevel::clean);
    EXPECT_TRUE(two.isUncertain);
    EXPECT_EQ(two.categories, (std::vector<std::string>{"STRINGS", "GUITARS"}));
}

TEST(Classifier, BatchesEqualOneByOne) {
    const NorviClassifier classifier(fixture());
    EXPECT_TRUE(classifier.classifyBatch({}, ProcessingLevel::rename).empty());
    const std::vector<std::string> pool{"vln 1", "gtr", "mono", "vla gtr", "zzz", "vln vla 3"};
    for (std::size_t count : {std::size_t{63}, std::size_t{64}, std::size_t{500}}) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) names.push_back(pool[i % pool.size()] + " " + std::to_string(i));
        const auto batch = classifier.classifyBatch(names, ProcessingLevel::rename);
        ASSERT_EQ(batch.size(), count);
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(batch[i], classifier.classify(names[i], ProcessingLevel::rename)) << i;
    }
}

TEST(Classifier, BundledKnowledgeBaseLoads) {
    const NorviClassifier classifier;
    EXPECT_FALSE(classifier.knowledgeBase().entries().empty());
}

} // namespace
} // namespace norvi::rename
