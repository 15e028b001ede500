/*
 * Checks the step map that turns a classifier's confidence into a calibrated one, from a single
 * lookup up to the scorer that receives the result. Maps are built in memory, parsed from JSON
 * text, and read from a file in a body folder; they then pass through
 * CoreMLAudioClassifier::output and through a whole classifier run over fixture models. The two
 * loading entries treat bad input differently: parse throws, while read logs an error and falls
 * back to the identity map. In the end-to-end test the file has to be in place before the
 * inference object is made.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinVerdictCalibration.h"

#include "KadroApp/Classification/EvidenceScorer.h"
#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"
#include "KadroApp/KadroAppFixtures/KelvrinFixtures.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace kadro {
namespace {

using Stem = KelvrinRules::Stem;
using Steps = KelvrinVerdictCalibration::Steps;

// The temporary stream closes at the end of the statement, so the text is on disk when the
// function returns. A second call replaces the earlier text. The folder must already exist,
// because a file stream does not create it.
void writeCalibrationText(const std::filesystem::path& bodyFolder, const std::string& text) {
    std::ofstream(bodyFolder / KelvrinVerdictCalibration::fileName) << text;
}

// A value takes the output of the first step whose upper end is not below it, and past the last
// end it keeps the last output. With dialogue ends 0.5, 0.8 and 0.9, an input of 0.5 still gives
// 0.3, 0.5001 moves on to 0.7, and 0.97 gives 0.95.
TEST(KelvrinVerdictCalibration, MapsEachGroupByItsSteps) {
    const KelvrinVerdictCalibration calibration({{Stem::dialogue, Steps{{0.5, 0.8, 0.9}, {0.3, 0.7, 0.95}}},
                                                 {Stem::effects, Steps{{0.6, 0.6, 1.0}, {0.2, 0.4, 0.9}}}});
    struct Case {
        Stem stem;
        double in, out;
    };
    const Case cases[] = {
        {Stem::dialogue, 0.0, 0.3},  {Stem::dialogue, 0.5, 0.3},  {Stem::dialogue, 0.5001, 0.7},
        {Stem::dialogue, 0.8, 0.7},  {Stem::dialogue, 0.85, 0.95}, {Stem::dialogue, 0.97, 0.95},
        // Equal ends: the first step of them answers.
        {Stem::effects, 0.6, 0.2},   {Stem::effects, 0.61, 0.9},
        // Groups without a map keep their confidence.
        {Stem::music, 0.42, 0.42},   {Stem::silence, 0.77, 0.77},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calibration.mapped(c.stem, c.in), c.out) << KelvrinRules::rawValue(c.stem) << " " << c.in;
    // NaN compares false with each end, so it must come back as NaN and not land on a step.
    EXPECT_TRUE(std::isnan(calibration.mapped(Stem::dialogue, std::nan(""))));
    EXPECT_EQ(KelvrinVerdictCalibration().mapped(Stem::dialogue, 0.61), 0.61);
}

// The JSON key "speech" fills the dialogue stem, and whole numbers such as 1 are read as 1.0.
TEST(KelvrinVerdictCalibration, ParsesTheFileAndRefusesMalformedMaps) {
    const auto parsed = KelvrinVerdictCalibration::parse(
        R"({"speech": {"upTo": [0.4, 1], "right": [0.25, 0.9]}, "music": {"upTo": [1.0], "right": [0.5]}})");
    EXPECT_EQ(parsed, KelvrinVerdictCalibration({{Stem::dialogue, Steps{{0.4, 1.0}, {0.25, 0.9}}},
                                                 {Stem::music, Steps{{1.0}, {0.5}}}}));
    EXPECT_TRUE(KelvrinVerdictCalibration::parse("{}").isIdentity());
    // Each text breaks a rule of the format: a complete JSON object at the top, a group that may
    // have a map (silence may not), both arrays present, non-empty and equally long, ends that do
    // not fall, and numbers, not strings, within 0..1.
    const char* malformed[] = {
        "",
        "[]",
        R"({"speech": )",
        R"({"silence": {"upTo": [1], "right": [1]}})",
        R"({"speech": [0.5]})",
        R"({"speech": {"upTo": [1]}})",
        R"({"speech": {"upTo": [0.5, 1], "right": [0.5]}})",
        R"({"speech": {"upTo": [], "right": []}})",
        R"({"speech": {"upTo": [0.9, 0.5], "right": [0.1, 0.2]}})",
        R"({"speech": {"upTo": [0.5, 1.2], "right": [0.1, 0.2]}})",
        R"({"speech": {"upTo": [0.5, 1], "right": [-0.1, 0.2]}})",
        R"({"speech": {"upTo": [0.5, 1], "right": [0.1, "0.2"]}})",
    };
    for (const char* text : malformed)
        EXPECT_THROW(KelvrinVerdictCalibration::parse(text), std::invalid_argument) << text;
}

TEST(KelvrinVerdictCalibration, ReadsTheBodyFolderAndLogsAMalformedFile) {
    testing::ScratchFolder folder;
    const auto body = folder.path();
    testing::LogCapture log;
    EXPECT_TRUE(KelvrinVerdictCalibration::read(body).isIdentity());
    writeCalibrationText(body, R"({"effects": {"upTo": [1], "right": [0.75]}})");
    EXPECT_EQ(KelvrinVerdictCalibration::read(body).mapped(Stem::effects, 0.5), 0.75);
    // This is well-formed JSON with a value out of range, so it is the range check that refuses it
    // and writes the first of the two expected errors.
    writeCalibrationText(body, R"({"effects": {"upTo": [1], "right": [7.5]}})");
    EXPECT_TRUE(KelvrinVerdictCalibration::read(body).isIdentity());
    std::filesystem::remove(body / KelvrinVerdictCalibration::fileName);
    std::filesystem::create_directory(body / "inner");
    // The link target is relative to "inner", so it names the file the next line writes in the
    // parent folder. That file holds a valid map; its place outside the folder being read is the
    // one reason to refuse it.
    std::filesystem::create_symlink("../verdict_calibration.json", body / "inner" / "verdict_calibration.json");
    writeCalibrationText(body, R"({"effects": {"upTo": [1], "right": [0.75]}})");
    EXPECT_TRUE(KelvrinVerdictCalibration::read(body / "inner").isIdentity());
    const auto errors = log.messages("Kelvrin verdict calibration", "audio");
    // Two errors exactly: the missing file at the first read and the valid map at the second add
    // none.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("outside 0..1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("outside the folder"), std::string::npos) << errors[1];
}

TEST(KelvrinVerdictCalibration, OutputOfASpanCarriesTheMappedConfidence) {
    KelvrinRules::Logits row;
    // The exponential of -1000 underflows to zero, so the two entries set below carry all the
    // weight. They are logs of shares that add to 1, and normalising therefore gives 0.61234 and
    // 0.38766 back.
    row.fill(-1000);
    row[0] = std::log(0.61234);
    row[9] = std::log(0.38766);
    const KelvrinVerdictCalibration calibration({{Stem::dialogue, Steps{{0.6, 1.0}, {0.4, 0.55556}}}});
    const auto raw = CoreMLAudioClassifier::output({320000, 0, 0.5}, {row});
    const auto mapped = CoreMLAudioClassifier::output({320000, 0, 0.5}, {row}, false, calibration);
    // 0.61234 lies above the first end, 0.6, so the second step answers with 0.55556, and the
    // reported confidence is that value rounded to four decimals.
    EXPECT_EQ(mapped.confidence, 0.5556);
    EXPECT_EQ(mapped.stemMasses, raw.stemMasses) << "a map under the mass leaves the evidence as heard";
    EXPECT_EQ(mapped.label, raw.label);
    // A map above the mass: the verdict's stem weighs as the map says, the others as heard.
    const KelvrinVerdictCalibration surer({{Stem::dialogue, Steps{{0.6, 1.0}, {0.4, 0.9}}}});
    auto expected = *raw.stemMasses;
    expected[ClipCategory::speech] = 0.9;
    const auto raised = CoreMLAudioClassifier::output({320000, 0, 0.5}, {row}, false, surer);
    EXPECT_EQ(raised.confidence, 0.9);
    EXPECT_EQ(raised.stemMasses, expected);
    // Under 3 s the confidence is the stem's share, above its mass: without a map of its own the
    // verdict's stem keeps its mass.
    KelvrinRules::Logits withMusic;
    withMusic.fill(-1000);
    withMusic[0] = std::log(0.61234);
    withMusic[5] = std::log(0.38766);
    // At 32000 samples a second, 64000 samples are 2 s, while the 320000 used above are 10 s.
    const KelvrinAudioWindows::Summary shortSpan{64000, 0, 0.5};
    const KelvrinVerdictCalibration musicOnly({{Stem::music, Steps{{1.0}, {0.5}}}});
    const auto heardShort = CoreMLAudioClassifier::output(shortSpan, {withMusic});
    EXPECT_EQ(CoreMLAudioClassifier::output(shortSpan, {withMusic}, false, musicOnly).stemMasses,
              heardShort.stemMasses);
    // Shows that the short span really has a confidence above the mass; if the two were equal, the
    // check before it would prove nothing.
    EXPECT_GT(heardShort.confidence.value_or(0), heardShort.stemMasses->at(ClipCategory::speech));
}

// The classification of a tone by the fixture models, with `calibration` as the body folder's file
// when it is not empty.
MLClassification classifiedTone(const std::string& calibration) {
    testing::ScratchFolder resources;
    // The models come first: they create the body folder that the calibration file is then written
    // into.
    testing::writeModels(resources.path());
    if (!calibration.empty()) writeCalibrationText(resources / CoreMLAudioClassifier::bodyFolder, calibration);
    const auto tone = resources / "tone.wav";
    testing::writeWav(tone, 32000, 1, 12 * 32000,
                      [](std::int64_t i, int) { return 0.3f * std::sin(0.05f * float(i)); });
    testing::TestLoop loop;
    auto inference = std::make_shared<KelvrinInference>(resources / CoreMLAudioClassifier::frontEndFolder,
                                                        resources / CoreMLAudioClassifier::bodyFolder);
    CoreMLAudioClassifier classifier(loop.executor(), inference, 1);
    // The result is awaited here, while the scratch folder, the loop and the classifier are all
    // still alive.
    return loop.await(classifier.classify(
        AudioClassificationRequest{EntityID<Clip>{Uuid::random()}, tone, std::nullopt, std::nullopt}));
}

TEST(KelvrinVerdictCalibration, ScorerReceivesTheMappedConfidence) {
    const auto raw = classifiedTone("");
    // The file below has maps for speech, music and effects, so the tone must fall into one of
    // these for the mapped value to show.
    ASSERT_NE(raw.category, ClipCategory::others);
    // All three groups get the same single step, so the test does not depend on which class the
    // fixture models choose for the tone.
    const auto mapped = classifiedTone(R"({"speech": {"upTo": [1], "right": [0.4321]},
                                           "music": {"upTo": [1], "right": [0.4321]},
                                           "effects": {"upTo": [1], "right": [0.4321]}})");
    EXPECT_NE(raw.confidence, 0.4321);
    EXPECT_EQ(mapped.confidence, 0.4321);
    EXPECT_EQ(mapped.stemMasses, raw.stemMasses);
    EvidenceScorer::Input input;
    input.clip.name = "Audio 1_01";
    input.clip.durationSamples = 12 * 48000;
    input.clip.channelCount = 1;
    input.trackName = "Audio 1";
    input.sampleRate = 48000;
    input.ml = mapped;
    EXPECT_EQ(EvidenceScorer::verdict(input).mlConfidence, 0.4321);
    // A malformed file leaves the model's confidence as it is.
    EXPECT_EQ(classifiedTone(R"({"speech": {"upTo": [1, 0.5], "right": [0.4, 0.5]}})").confidence, raw.confidence);
}

} // namespace
} // namespace kadro
