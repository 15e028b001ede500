/*
 * Runs NorviClassifier against a four-entry fixture and checks what each processing level returns,
 * when the model resolver is asked, and that a batch gives the same results as single calls. Each
 * test but the last builds its classifiers from the fixture text, so no state passes between
 * tests. The batch tests use sizes on both sides of the point where work spreads over helper
 * threads, and an error thrown there must reach the caller.
 */
#include "NorviRenameKit/NorviClassifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace norvi::rename {
namespace {

// Two STRINGS entries and one GUITARS entry allow both a merge within a category and a clash
// between two; mono is general information, so a name holding just that known word has no
// instrument.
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
    // Without an instrument the matched mono is not reported as a keyword either: the result is
    // empty and uncertain.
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
        // The lower-case category comes back as STRINGS below, while the instrument text, absent
        // from the fixture, passes through as given.
        return ModelGuess{"strings", "Cello Section", 0.7};
    };
    const NorviClassifier classifier(fixture(), resolver);
    const auto r = classifier.classify("mono zzz", ProcessingLevel::classify);
    EXPECT_EQ(r.categories, std::vector<std::string>{"STRINGS"});
    EXPECT_EQ(r.instruments, std::vector<std::string>{"Cello Section"});
    EXPECT_TRUE(r.keywords.empty());
    // The one guessed category takes the whole score of 1.0; the guess's own 0.7 becomes the
    // confidence.
    EXPECT_EQ(r.categoryScores, (std::map<std::string, double>{{"STRINGS", 1.0}}));
    EXPECT_EQ(r.confidence, 0.7);
    EXPECT_FALSE(r.isUncertain);
    EXPECT_EQ(seen.cleanedName, "MONO ZZZ");
    EXPECT_EQ(seen.generalInfoKeywords, std::vector<std::string>{"mono"});

    // gtr is a known instrument, so the count must stay at the 1 left by the first call.
    classifier.classify("gtr", ProcessingLevel::classify);
    EXPECT_EQ(calls, 1);

    const NorviClassifier silent(fixture(), [](const ResolutionContext&) { return std::optional<ModelGuess>{}; });
    EXPECT_EQ(silent.classify("mono zzz", ProcessingLevel::classify),
              NorviClassifier(fixture()).classify("mono zzz", ProcessingLevel::classify));
}

TEST(Classifier, LevelsAndMatches) {
    const NorviClassifier classifier(fixture());
    // The levels build on each other: classify leaves names and matches unset, clean adds
    // cleanedName and matches, rename adds name.
    const auto classify = classifier.classify("gtr 1", ProcessingLevel::classify);
    EXPECT_FALSE(classify.isUncertain);
    EXPECT_FALSE(classify.cleanedName || classify.name);
    EXPECT_TRUE(classify.matches.empty());

    const auto clean = classifier.classify("gtr 1", ProcessingLevel::clean);
    EXPECT_EQ(clean.cleanedName, "GTR 1");
    EXPECT_EQ(clean.name, std::nullopt);
    ASSERT_EQ(clean.matches.size(), 1u);
    EXPECT_EQ(clean.matches[0].matchedText, "gtr");
    // Start and end byte, end excluded: gtr fills bytes 0 to 2.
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
    // Distinct names below, at and above the parallel threshold, each repeated a different number of
    // times in scattered order; names that differ only in case or spacing stay apart.
    struct Case {
        std::size_t distinct;
        std::size_t total;
    };
    for (const auto& c : std::vector<Case>{{1, 1}, {5, 400}, {63, 63}, {63, 700}, {64, 64}, {64, 1000}, {500, 5000}}) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.total; ++i) {
            // 7919 shares no factor with any distinct count used here, so every run of c.distinct
            // steps visits each k once.
            const std::size_t k = (i * 7919) % c.distinct;
            // Each k gives its own name: with a pool of six, k = 7 gives gtr 1.
            names.push_back(pool[k % pool.size()] + " " + std::to_string(k / pool.size()));
        }
        if (c.total > 2) {
            names[1] = " vln 1";
            names[2] = "VLN 1";
        }
        for (const auto level : {ProcessingLevel::classify, ProcessingLevel::rename}) {
            const auto batch = classifier.classifyBatch(names, level);
            // Checked first because the loop indexes batch by the positions of names.
            ASSERT_EQ(batch.size(), names.size());
            for (std::size_t i = 0; i < names.size(); ++i)
                ASSERT_EQ(batch[i], classifier.classify(names[i], level)) << c.distinct << "/" << c.total << " at " << i;
        }
    }
}

TEST(Classifier, BatchPassesOnAResolverError) {
    // The failing name is one of many, so the error arises on a helper thread as often as not.
    const NorviClassifier classifier(fixture(), [](const ResolutionContext& c) -> std::optional<ModelGuess> {
        if (c.cleanedName == "ZZZ 77") throw std::runtime_error("resolver failed");
        return std::nullopt;
    });
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back("zzz " + std::to_string(i));
    EXPECT_THROW(classifier.classifyBatch(names, ProcessingLevel::classify), std::runtime_error);
    // Names were added in order, so index 77 holds zzz 77; without it the same classifier must
    // work again after the error.
    names.erase(names.begin() + 77);
    EXPECT_EQ(classifier.classifyBatch(names, ProcessingLevel::classify).size(), 199u);
}

TEST(Classifier, BundledKnowledgeBaseLoads) {
    const NorviClassifier classifier;
    EXPECT_FALSE(classifier.knowledgeBase().entries().empty());
}

} // namespace
} // namespace norvi::rename
