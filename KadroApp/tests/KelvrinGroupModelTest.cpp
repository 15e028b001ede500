// Version 2 of the model format (pooled statistics, group models, a front end relative to each
// window's loudest band), the rules for a model that predicts groups only, and the shipped model
// against the logits its training framework recorded.
#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"
#include "KadroApp/Classification/Kelvrin/KelvrinError.h"
#include "KadroApp/Classification/Kelvrin/KelvrinInference.h"
#include "KadroApp/Classification/Kelvrin/KelvrinManifest.h"
#include "KadroApp/Classification/Kelvrin/KelvrinMelFrontEnd.h"
#include "KadroApp/Classification/Kelvrin/KelvrinModel.h"
#include "KadroApp/Classification/Kelvrin/KelvrinRules.h"

#include "KadroApp/KadroAppFixtures/KelvrinFixtures.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <span>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using Error = KelvrinError;
using Stem = KelvrinRules::Stem;

// The order matters: a body's logits follow the order of its group list.
const std::vector<std::string> allGroups{"dialogue", "music", "effects", "silence"};

// Points into the source tree, so the tests that use it read the checked-in models and not copies
// in a build folder.
fs::path shippedModels() {
    return fs::path(testing::build::sourceDir) / "KadroApp/Resources/AudioModel";
}

// A pooling layer of `outputs` rows over mean and deviation of the fixture's bands.
testing::DenseLayer pooledLayer(std::size_t outputs, const std::function<float(std::size_t, std::size_t)>& weight,
                                std::size_t poolings = 2) {
    // The first layer sees one block of bands per pooling, so its input count is poolings *
    // melBands.
    testing::DenseLayer layer{poolings * std::size_t(testing::melBands), outputs, false, {}};
    // Weights are stored row by row: the weight of input i for output o lies at o * inputs + i.
    for (std::size_t o = 0; o < outputs; ++o)
        for (std::size_t i = 0; i < layer.inputs; ++i)
            layer.weights.push_back(weight(o, i));
    // One bias per output follows the weights in the same vector. Zeros make every output a pure
    // weighted sum of its inputs.
    layer.weights.resize(layer.weights.size() + outputs, 0.0f);
    return layer;
}

// Turns the outcome of open into a value that can be compared with nullopt or an expected error.
// Exceptions of other types pass through and fail the calling test.
std::optional<Error> openError(const fs::path& folder) {
    try {
        KelvrinModel::open(folder);
        return std::nullopt;
    } catch (const Error& e) {
        return e;
    }
}

TEST(KelvrinGroupModel, BodyPoolsMeanDeviationAndChange) {
    testing::ScratchFolder resources;
    // Output 0 reads band 0's mean, output 1 band 0's deviation, output 2 band 3's deviation, output 3
    // band 3's mean change from frame to frame.
    testing::writeGroupBody(resources.path(),
                            {pooledLayer(4,
                                         [](std::size_t o, std::size_t i) {
                                             // The inputs come in the blocks mean, deviation and
                                             // change, each bands long, so bands + 3 is band 3's
                                             // deviation and 2 * bands + 3 its change.
                                             const auto bands = std::size_t(testing::melBands);
                                             // The condition converts to 1 or 0, so each output
                                             // copies exactly one pooled value and a misplaced
                                             // block shows up as a wrong number.
                                             return float((o == 0 && i == 0) || (o == 1 && i == bands) ||
                                                          (o == 2 && i == bands + 3) ||
                                                          (o == 3 && i == 2 * bands + 3));
                                         },
                                         3)},
                            {"mean", "std", "delta"}, allGroups);
    const auto body = KelvrinModel::open(resources.path() / "kelvrin_body.mlmodelc");
    EXPECT_EQ(body.groups(), (std::vector<Stem>{Stem::dialogue, Stem::music, Stem::effects, Stem::silence}));
    // Three frames, with every band constant at 5. An untouched band has mean 5 and neither
    // deviation nor change, so reading a wrong band gives a clearly different result.
    KelvrinTensor mel{{3, std::size_t(testing::melBands)}, std::vector<float>(3 * testing::melBands, 5.0f)};
    for (std::size_t f = 0; f < 3; ++f) {
        mel.values[f * testing::melBands] = float(f + 1);       // 1, 2, 3
        mel.values[f * testing::melBands + 3] = float(4 * f); // 0, 4, 8
    }
    const auto out = body.predictions({{{"mel", mel}}}).front().at("logits").values;
    ASSERT_EQ(out.size(), 4u);
    EXPECT_FLOAT_EQ(out[0], 2.0f);
    // The deviation divides by the frame count: (1 + 0 + 1) / 3 = 2/3 under the root. Dividing by
    // one less would give 1.
    EXPECT_FLOAT_EQ(out[1], float(std::sqrt(2.0 / 3.0)));
    // Band 3 has mean 4, so its variance is (16 + 0 + 16) / 3 = 32/3.
    EXPECT_FLOAT_EQ(out[2], float(std::sqrt(32.0 / 3.0)));
    // Three frames have two steps between them: (4 + 4) / 2 = 4. Dividing by the frame count would
    // give 8/3.
    EXPECT_FLOAT_EQ(out[3], 4.0f);
}

TEST(KelvrinGroupModel, Version2ManifestsAreChecked) {
    struct Case {
        const char* name;
        std::vector<std::string> pooling, groups;
        std::size_t inputs, outputs;
        std::string reason; // empty: it opens
    };
    const auto bands = std::size_t(testing::melBands);
    // Each refused case breaks one rule and keeps the other numbers consistent, so the expected
    // reason is the only one that applies. The case with a missing stem, for example, also has
    // only 3 outputs, to match its list of 3 groups. The accepted cases show that poolings and
    // groups may come in any order.
    const std::vector<Case> cases{
        {"mean and deviation", {"std", "mean"}, allGroups, 2 * bands, 4, ""},
        {"with the change", {"delta", "mean", "std"}, allGroups, 3 * bands, 4, ""},
        {"groups in another order", {"mean"}, {"silence", "effects", "music", "dialogue"}, bands, 4, ""},
        {"unknown pooling", {"mean", "max"}, allGroups, 2 * bands, 4,
         "\"pooling\" must list \"mean\", \"std\" and \"delta\", each at most once"},
        {"pooling twice", {"mean", "mean"}, allGroups, 2 * bands, 4,
         "\"pooling\" must list \"mean\", \"std\" and \"delta\", each at most once"},
        {"no pooling", {}, allGroups, bands, 4, "\"pooling\" must list \"mean\", \"std\" and \"delta\", each at most once"},
        {"a stem missing", {"mean"}, {"dialogue", "music", "effects"}, bands, 3,
         "\"groups\" must list dialogue, music, effects and silence, each once"},
        {"a stem twice", {"mean"}, {"dialogue", "music", "effects", "music"}, bands, 4,
         "\"groups\" must list dialogue, music, effects and silence, each once"},
        {"an unknown stem", {"mean"}, {"dialogue", "music", "effects", "speech"}, bands, 4,
         "\"groups\" must list dialogue, music, effects and silence, each once"},
        {"more logits than groups", {"mean"}, allGroups, bands, 19,
         "the last layer must give one logit for each of the 4 groups"},
        {"inputs not a multiple of the poolings", {"mean", "std"}, allGroups, 2 * bands + 1, 4,
         "the first layer's inputs are not a whole number of bands for each pooling"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder resources;
        // Holds inputs * outputs weights plus one bias per output, all zero: opening is judged by
        // the layer's shape here, not by what it computes.
        testing::DenseLayer layer{c.inputs, c.outputs, false, std::vector<float>(c.inputs * c.outputs + c.outputs)};
        testing::writeGroupBody(resources.path(), {layer}, c.pooling, c.groups);
        const auto folder = resources.path() / "kelvrin_body.mlmodelc";
        EXPECT_EQ(openError(folder), c.reason.empty() ? std::nullopt : std::optional(Error::modelUnloadable(folder, c.reason)));
    }
    // A third version is refused; "predicts" without "groups" too.
    testing::ScratchFolder resources;
    const auto folder = resources.path() / "kelvrin_body.mlmodelc";
    // Starts from a complete version 2 body and then edits only its manifest. The weight file
    // stays as it was, so its size and checksum still match.
    testing::writeGroupBody(resources.path(), {testing::respondingLayer(4)}, {"mean"}, allGroups);
    auto manifest = nlohmann::json::parse(testing::ScratchFolder::contents(folder / "manifest.json"));
    manifest["version"] = 3;
    testing::ScratchFolder::write(folder / "manifest.json", manifest.dump());
    EXPECT_EQ(openError(folder), Error::modelUnloadable(folder, "only versions 1 and 2 are understood"));
    // Back to a version that is understood before the key is erased; otherwise the version would
    // still be a reason to refuse the folder.
    manifest["version"] = 2;
    manifest.erase("groups");
    testing::ScratchFolder::write(folder / "manifest.json", manifest.dump());
    EXPECT_EQ(openError(folder), Error::modelUnloadable(folder, "the manifest has no \"groups\""));
}

// 10 s of a chirp-like tone over noise, at `gain`.
KelvrinTensor probeWaveform(float gain) {
    KelvrinTensor w{{1, KelvrinManifest::waveformLength}, std::vector<float>(KelvrinManifest::waveformLength)};
    // The fixed seed gives every call the same noise, so two calls with different gains differ
    // only by that factor.
    std::uint32_t state = 7;
    for (std::size_t i = 0; i < w.values.size(); ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        state = state * 1664525u + 1013904223u;
        // The shift leaves 24 bits; divided by 2^24 and shifted by a half, they lie in [-0.5,
        // 0.5).
        const double noise = double(state >> 8) / double(1 << 24) - 0.5;
        // The tone climbs from 0.05 radians per sample to about 0.114 at sample 320000, so its
        // energy moves through the bands over time. The noise stays within 0.025, far below the
        // tone's 0.5. Gain scales the whole sum, which leaves the ratios between bands unchanged.
        w.values[i] = gain * float(0.5 * std::sin(double(i) * (0.05 + 1e-7 * double(i))) + 0.05 * noise);
    }
    return w;
}

TEST(KelvrinGroupModel, RangedFrontEndIgnoresGainAndFloorsBelowTheLoudestBand) {
    testing::ScratchFolder absolute, ranged;
    testing::writeFrontEnd(absolute.path());
    testing::writeFrontEnd(ranged.path(), 40.0);
    // Opens the model afresh for each run, so nothing can carry over from one gain to the next.
    const auto run = [](const fs::path& resources, float gain) {
        const auto model = KelvrinModel::open(resources / CoreMLAudioClassifier::frontEndFolder);
        return model.predictions({{{"waveform", probeWaveform(gain)}}}).front().at("mel").values;
    };
    const auto loud = run(ranged.path(), 1.0f), quiet = run(ranged.path(), 0.001f);
    ASSERT_EQ(loud.size(), quiet.size());
    // The features are natural logarithms of power, so 40 dB are 40 / 10 * ln(10), about 9.21, and
    // the floor is about -9.21.
    const double floor = -40.0 / 10.0 * std::log(10.0);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        // A gain of 0.001 shifts each logarithm and the window's maximum by the same amount, so
        // the difference cancels.
        ASSERT_NEAR(loud[i], quiet[i], 1e-3) << i;
        ASSERT_LE(loud[i], 0.0f);
        ASSERT_GE(loud[i], floor - 1e-4);
    }
    // The loudest band is its own reference, so the maximum of the window is exactly 0.
    EXPECT_FLOAT_EQ(*std::max_element(loud.begin(), loud.end()), 0.0f);
    // Some bands lie more than 40 dB below the tone, and meet the floor.
    EXPECT_NEAR(*std::min_element(loud.begin(), loud.end()), floor, 1e-4);
    // Without a range the logarithm is absolute: 60 dB quieter is ln(10^6) lower.
    EXPECT_NEAR(run(absolute.path(), 1.0f)[100] - run(absolute.path(), 0.001f)[100], 6 * std::log(10.0), 1e-2);
    // Digital silence gives zeros, not a floor of another window's.
    const auto model = KelvrinModel::open(ranged.path() / CoreMLAudioClassifier::frontEndFolder);
    const KelvrinTensor silence{{1, KelvrinManifest::waveformLength},
                                std::vector<float>(KelvrinManifest::waveformLength)};
    const auto zeros = model.predictions({{{"waveform", silence}}}).front().at("mel").values;
    // NaN compares unequal to zero, so an undefined logarithm or difference would fail here too.
    EXPECT_TRUE(std::all_of(zeros.begin(), zeros.end(), [](float v) { return v == 0.0f; }));
}

// A short clip looped over its window repeats its frames: each row is the one its own samples give,
// also where one sample breaks the repeat.
TEST(KelvrinGroupModel, FrontEndRowsOfALoopedClipAreTheirOwnFrames) {
    const KelvrinManifest::Mel absolute; // no range: each row stands alone
    const KelvrinMelFrontEnd front(absolute);
    const auto probe = probeWaveform(1.0f).values;
    // 8000 samples (a quarter second) looped: every 25th frame repeats.
    auto looped = KelvrinRules::fillWindow(std::span(probe).first(8000), KelvrinManifest::waveformLength);
    // Frame 30 is otherwise a repeat of frame 5, since 8000 / 320 = 25. Changing one sample
    // between those a key looks at means that equal keys alone do not prove equal frames.
    looped[30 * 320 + 7] += 0.25f; // inside frames 27 to 30, at no sample their keys read
    const auto mel = front({{1, looped.size()}, looped}).values;
    const auto bands = std::size_t(absolute.bands), n = std::size_t(absolute.fftSize);
    // Covers originals and repeats: 25 repeats 0, and 55 repeats 5. Frames 28 and 30 hold the
    // altered sample, and 996 lies near the end of the window.
    for (const std::size_t f : {0, 5, 25, 28, 30, 55, 996}) {
        const std::vector<float> own(looped.begin() + std::ptrdiff_t(f * 320),
                                     looped.begin() + std::ptrdiff_t(f * 320 + n));
        // Exactly fftSize samples give a single row, computed with no other frame at hand from
        // which a result could be taken.
        const auto alone = front({{1, n}, own}).values;
        ASSERT_EQ(alone.size(), bands);
        // Compared bit for bit, without a tolerance: a row reused for a repeated frame must be the
        // very row that its samples give.
        EXPECT_TRUE(std::equal(alone.begin(), alone.end(), mel.begin() + std::ptrdiff_t(f * bands))) << "frame " << f;
    }
    // Row 30 must not be a copy of row 5, although the two frames agree in all samples but one.
    EXPECT_FALSE(std::equal(mel.begin() + 5 * bands, mel.begin() + 6 * bands, mel.begin() + 30 * bands));
}

TEST(KelvrinGroupModel, FrontEndRangeIsChecked) {
    struct Case {
        const char* name;
        int version;
        std::optional<double> rangeDb;
        std::string reason; // empty: it opens
    };
    // The range is exclusive at 0 and inclusive at 200. Version 2 requires the key, while version
    // 1 refuses it instead of ignoring it.
    const std::vector<Case> cases{
        {"version 2 with a range", 2, 80.0, ""},
        {"version 2 without", 2, std::nullopt, "the manifest has no \"rangeDb\""},
        {"no range", 2, 0.0, "\"rangeDb\" must be above 0 and at most 200"},
        {"too wide", 2, 201.0, "\"rangeDb\" must be above 0 and at most 200"},
        {"a range in version 1", 1, 80.0, "\"rangeDb\" needs version 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder resources;
        // Begins with a valid range of 80 dB, so version and range are the only things that the
        // cases change.
        testing::writeFrontEnd(resources.path(), 80.0);
        const auto folder = resources.path() / CoreMLAudioClassifier::frontEndFolder;
        auto manifest = nlohmann::json::parse(testing::ScratchFolder::contents(folder / "manifest.json"));
        manifest["version"] = c.version;
        // A missing range is a case of its own: the key is erased, which must give a different
        // reason from a range of 0.
        if (c.rangeDb)
            manifest["mel"]["rangeDb"] = *c.rangeDb;
        else
            manifest["mel"].erase("rangeDb");
        testing::ScratchFolder::write(folder / "manifest.json", manifest.dump());
        EXPECT_EQ(openError(folder), c.reason.empty() ? std::nullopt : std::optional(Error::modelUnloadable(folder, c.reason)));
    }
}

TEST(KelvrinGroupModel, ShippedModelsGiveTheSameLogitsThirtyDecibelsQuieter) {
    KelvrinInference inference(shippedModels() / CoreMLAudioClassifier::frontEndFolder,
                               shippedModels() / CoreMLAudioClassifier::bodyFolder);
    testing::TestLoop loop;
    // 0.0316 is about 10^(-30/20), so the second window is 30 dB quieter. Both go through in one
    // batch, and the rows come back in the order of the windows.
    const auto rows = loop.await(inference.logits({probeWaveform(1.0f).values, probeWaveform(0.0316f).values}));
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t i = 0; i < rows[0].size(); ++i)
        EXPECT_NEAR(rows[0][i], rows[1][i], 1e-3) << "logit " << i;
}

TEST(KelvrinGroupModel, GroupLogitsGiveEachStemItsGroupsMass) {
    // Deliberately not the order of the shipped model, so a mapping by fixed position instead of
    // by the given list would swap the masses.
    const std::vector<Stem> order{Stem::music, Stem::silence, Stem::dialogue, Stem::effects};
    const std::vector<float> groupLogits{1.5f, -2.0f, 0.25f, 0.75f};
    // Spreads the four group logits over all labels so that a softmax over the labels, summed per
    // stem, gives the same masses as a softmax over the groups.
    const auto row = KelvrinRules::labelLogits(order, groupLogits);
    // The exponentials are about 4.48, 0.14, 1.28 and 2.12, with a sum of about 8.02, so music
    // gets about 0.559.
    const auto expected = KelvrinRules::softmax(std::vector<double>(groupLogits.begin(), groupLogits.end()));
    const auto probabilities = KelvrinRules::softmax(row);
    std::map<Stem, double> masses;
    // Adds up the labels of each stem; the number of labels in a stem must not influence its
    // total.
    for (std::size_t j = 0; j < KelvrinRules::labelCount; ++j)
        masses[KelvrinRules::stemForLabel[j]] += probabilities[j];
    for (std::size_t g = 0; g < order.size(); ++g)
        EXPECT_NEAR(masses[order[g]], expected[g], 1e-12) << KelvrinRules::rawValue(order[g]);

    // The verdict names the stem and nothing finer, with the stem's mass as the label's probability.
    const auto verdict = KelvrinRules::determineVerdict({row, row}, 10.0, true);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->label, "music");
    EXPECT_EQ(verdict->stem, Stem::music);
    // Two identical windows leave the distribution as it is, so the confidence is still music's
    // mass of about 0.559.
    EXPECT_NEAR(verdict->confidence, expected[0], 1e-9);
    EXPECT_EQ(verdict->labelProbability, verdict->confidence);
    // The flag alone decides: the same row, read as the output of a label model, names one of the
    // fine labels.
    EXPECT_NE(KelvrinRules::determineVerdict({row}, 10.0, false)->label, "music"); // a label model's

    // Four entries match four logits in number, but music appears twice and silence is absent, so
    // one stem would get no mass.
    EXPECT_THROW(KelvrinRules::labelLogits(std::vector<Stem>{Stem::music, Stem::music, Stem::dialogue, Stem::effects},
                                           groupLogits),
                 std::invalid_argument);
    EXPECT_THROW(KelvrinRules::labelLogits(order, std::vector<float>{1, 2, 3}), std::invalid_argument);
}

TEST(KelvrinGroupModel, ClassificationLeavesTheSubcategoryOpen) {
    // Dialogue's group logit well above the rest.
    const auto row = KelvrinRules::labelLogits(
        std::vector<Stem>{Stem::dialogue, Stem::music, Stem::effects, Stem::silence},
        std::vector<float>{4.0f, 0.0f, 1.0f, -3.0f});
    // One full window of samples, none of them quiet, with a root mean square of 0.2.
    const KelvrinAudioWindows::Summary loud{320000, 0, 0.2};
    const auto output = CoreMLAudioClassifier::output(loud, {row}, true);
    EXPECT_EQ(output.label, "dialogue");
    EXPECT_EQ(output.stem, "dialogue");
    const auto ml = output.classification();
    // The stem is called dialogue, while the clip category it maps to is speech.
    EXPECT_EQ(ml.category, ClipCategory::speech);
    EXPECT_EQ(ml.subcategoryID, std::nullopt);
    EXPECT_TRUE(ml.predictsGroupsOnly());
    ASSERT_TRUE(ml.stemMasses);
    // The exponentials are about 54.6, 1, 2.72 and 0.05, so dialogue's share is 54.6 / 58.4, about
    // 0.935.
    EXPECT_GT(ml.stemMasses->at(ClipCategory::speech), 0.9);
    // The same logits from a label model name a fine label, and keep its subcategory.
    EXPECT_FALSE(CoreMLAudioClassifier::output(loud, {row}, false).classification().predictsGroupsOnly());
}

struct RecordedCase {
    std::string cls;
    KelvrinTensor mel;
    std::vector<double> logits;
};

std::vector<RecordedCase> recordedCases() {
    std::ifstream in(fs::path(testing::build::sourceDir) / "KadroApp/tests/golden/AudioModel/body-logits.json");
    std::vector<RecordedCase> out;
    // A missing recording gives an empty list instead of a parse error, and the caller's check on
    // the number of cases then fails with its own message.
    if (!in) return out;
    const auto root = nlohmann::json::parse(in);
    for (const auto& c : root.at("cases")) {
        // The bands are stored as one flat array, frame after frame, so both dimensions are needed
        // to rebuild the tensor.
        const auto frames = c.at("frames").get<std::size_t>(), bands = c.at("bands").get<std::size_t>();
        out.push_back({c.at("class").get<std::string>(),
                       KelvrinTensor{{frames, bands}, c.at("mel").get<std::vector<float>>()},
                       c.at("logits").get<std::vector<double>>()});
    }
    return out;
}

TEST(KelvrinGroupModel, ShippedBodyGivesTheTrainingFrameworksLogits) {
    const auto cases = recordedCases();
    // Without this check a missing recording would let the loop below pass without comparing
    // anything.
    ASSERT_GE(cases.size(), 6u) << "the training script records the cases";
    const auto body = KelvrinModel::open(shippedModels() / CoreMLAudioClassifier::bodyFolder);
    EXPECT_EQ(body.groups(), (std::vector<Stem>{Stem::dialogue, Stem::music, Stem::effects, Stem::silence}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        // Feeds the recorded mel values straight to the body, so a difference in the front end
        // cannot show up as a difference in these logits.
        const auto out = body.predictions({{{"mel", c.mel}}}).front().at("logits").values;
        ASSERT_EQ(out.size(), c.logits.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], c.logits[i], 1e-4) << "logit " << i;
    }
}

TEST(KelvrinGroupModel, ShippedModelsAreSmallAndPassTheSelfCheck) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(shippedModels()))
        if (entry.is_regular_file()) bytes += entry.file_size();
    // The limit is 6 * 2^20 = 6291456 bytes, over both model folders together.
    EXPECT_LT(bytes, 6u << 20); // four joined networks: the hidden layer is block diagonal, mostly zeros
    KelvrinInference inference(shippedModels() / CoreMLAudioClassifier::frontEndFolder,
                               shippedModels() / CoreMLAudioClassifier::bodyFolder);
    testing::TestLoop loop;
    // prewarm loads both models and sends the probe windows through them, so a frozen or
    // non-finite shipped model would throw here.
    EXPECT_NO_THROW(loop.await(inference.prewarm()));
    EXPECT_TRUE(inference.predictsGroupsOnly());
}

TEST(KelvrinGroupModel, InstalledModelsComeBeforeTheShippedOnes) {
    testing::ScratchFolder resources;
    const fs::path source = testing::build::sourceDir;
    const auto body = CoreMLAudioClassifier::bodyFolder;
    // Run from a build folder without installed models: the source tree's.
    EXPECT_EQ(CoreMLAudioClassifier::modelFolder(BundledTools{{}, resources.path(), {}, source}, body),
              shippedModels() / body);
    // Installed, or no source tree: the resources folder's, present or not.
    EXPECT_EQ(CoreMLAudioClassifier::modelFolder(BundledTools{{}, resources.path()}, body), resources.path() / body);
    testing::writeModels(resources.path());
    // The same arguments as in the first call now give the other folder: the choice depends on
    // what is on disk at the time of the call.
    EXPECT_EQ(CoreMLAudioClassifier::modelFolder(BundledTools{{}, resources.path(), {}, source}, body),
              resources.path() / body);
}

} // namespace
} // namespace kadro
