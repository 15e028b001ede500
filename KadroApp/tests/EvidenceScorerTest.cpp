/*
 * Pins down how the scorer turns names, file metadata and a model's answer into one verdict per
 * clip, with weights checked to the printed decimal. Each piece of evidence adds points to a
 * category and a line to the trail; rules on duration and stereo then shift points, and a result
 * with too little evidence or too small a lead becomes unknown. Cases start from a plain mono clip
 * and change one or a few inputs, so the trail shows what those inputs were worth. The last test
 * runs recorder files from a corpus through the metadata reader into the scorer.
 */
#include "KadroApp/Classification/EvidenceScorer.h"

#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LogCapture.h"
#include "Morvane/Session/WAVMetadataReader.h"

#include "KadroApp/tests/ClassificationFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kadro {
namespace {

using namespace testing;

// The duration is stored in samples at `kRate`, the same rate the input carries, so the scorer
// gets `seconds` back. The defaults of 10 s and one channel keep the rules for short and stereo
// clips out of play.
EvidenceScorer::Input input(const std::string& clipName, const std::string& trackName, double seconds = 10.0) {
    EvidenceScorer::Input in;
    in.clip.name = clipName;
    in.clip.durationSamples = static_cast<std::int64_t>(seconds * kRate);
    in.clip.channelCount = 1;
    in.trackName = trackName;
    in.sampleRate = kRate;
    return in;
}

// The share a label model would give a category by chance; mass at or below it earns nothing. Any
// category other than speech and music gets 10/19.
double chance(ClipCategory c) { return c == speech ? 3.0 / 19 : c == music ? 5.0 / 19 : 10.0 / 19; }
// The stem mass that earns `weight` of evidence on a clip of two seconds or more.
double massFor(ClipCategory c, double weight) { return chance(c) + weight / 2.5 * (1 - chance(c)); }

// The confidence is fixed at 0.9 so that it differs from the masses: a trail line such as
// "ml:speech:0.80" then proves that the evidence came from the mass.
MLClassification stems(std::map<ClipCategory, double> masses, ClipCategory top = speech) {
    return MLClassification{top, std::nullopt, 0.9, std::move(masses), std::nullopt};
}

// Matches a whole trail line, including the printed weight, not a part of it.
bool hasLine(const ClipVerdict& v, const std::string& line) {
    return std::find(v.trail.begin(), v.trail.end(), line) != v.trail.end();
}

TEST(EvidenceScorer, LogLineOfOneClip) {
    testing::LogCapture log;
    auto v = EvidenceScorer::verdict(input("VO_012.wav", "DX 1"));
    EXPECT_EQ(v.category, speech);
    // The margin is the sum of both priors, 1.5 + 1.0 = 2.5, as nothing speaks for another
    // category. The "via" part names the heavier of the two.
    EXPECT_EQ(log.messages("[Classify] "),
              (std::vector<std::string>{"[Classify] \"VO_012.wav\" (DX 1) → speech m=2.5 via prior:clip-name :: "
                                        "prior:clip-name +1.5 speech | prior:track-name +1.0 speech"}));

    auto in = input("Boom_03", "Dialog");
    in.clip.metadata = {{"bext_description", "zTRK1=BOOM\r\nzTRK2=MX"}};
    in.ml = MLClassification{sfx, "fx-impacts", 0.99, std::nullopt, std::nullopt};
    // The verdict is dropped because this half checks the log. The boom track outranks the MX
    // track beside it and a model that is 0.99 sure of effects.
    EvidenceScorer::verdict(in);
    const auto lines = log.messages("[Classify] \"Boom_03\"");
    ASSERT_EQ(lines.size(), 1u);
    // Checks the beginning of the trail; further evidence is still listed after the absolute line.
    // An absolute margin is printed as ∞, though the verdict holds it as 99.
    EXPECT_NE(lines[0].find("→ speech m=∞ via metadata:ztrk :: metadata:ztrk ABSOLUTE speech | "), std::string::npos)
        << lines[0];
}

TEST(EvidenceScorer, ProductionMetadata) {
    struct Case {
        std::map<std::string, std::string> metadata;
        ClipCategory category;
        double margin;
        const char* decidedBy;
    };
    for (const auto& [metadata, category, margin, decidedBy] : {
             // A boom or plant mic decides absolutely (99), while music and effects track names
             // earn 3 points. A camera track or an empty track name gives nothing. Blank values
             // count as absent: the row with a SCENE of two spaces gets its 3 points from the
             // recorder named as originator, and a TAKE of only a line break gets none.
             Case{{{"bext_description", "zTRK1=BOOM\r\n"}}, speech, 99.0, "metadata:ztrk"},
             Case{{{"bext_description", "zTRK1=BOOM\r\nzTRK2=MX"}}, speech, 99.0, "metadata:ztrk"},
             Case{{{"bext_description", "zTRK1=BOOM\nzTRK2=Music"}}, music, 3.0, "metadata:ztrk"},
             Case{{{"bext_description", "ztrk3=FX_Rain\r\n"}}, sfx, 3.0, "metadata:ztrk"},
             Case{{{"bext_description", "zTRK1=Cam L\r\nzTRK2=\r\n"}}, unknown, 0, "no-evidence"},
             Case{{{"bext_description", "zTRK1=Plant Mic"}}, speech, 99.0, "metadata:ztrk"},
             Case{{{"SCENE", "12A"}}, speech, 3.0, "prior:production-metadata"},
             Case{{{"SCENE", "  "}, {"originator", "Sound Devices 833"}}, speech, 3.0, "prior:production-metadata"},
             Case{{{"originator", "Pro Tools"}}, unknown, 0, "no-evidence"},
             Case{{{"TAKE", "\r\n"}}, unknown, 0, "no-evidence"},
         }) {
        auto in = input("A001", "Track 1");
        in.clip.metadata = metadata;
        // The chance level for effects is 10/19, about 0.526, so 0.5 adds nothing to the margins
        // in the table.
        in.ml = MLClassification{sfx, std::nullopt, 0.5, std::nullopt, std::nullopt}; // below its chance level: no evidence
        auto v = EvidenceScorer::verdict(in);
        EXPECT_EQ(v.category, category) << metadata.begin()->second;
        EXPECT_DOUBLE_EQ(v.margin, margin) << metadata.begin()->second;
        EXPECT_EQ(v.decidedBy, decidedBy) << metadata.begin()->second;
        // In this table a margin of 99 stands for an absolute verdict, so the flag must agree with
        // it in every row.
        EXPECT_EQ(v.isAbsolute, margin == 99.0);
    }
}

TEST(EvidenceScorer, NamesAndTracks) {
    auto deliverable = input("Reel1_M&E_Full.wav", "Music");
    // A confident recognition that must be ignored: the name marks a finished mix, so what it says
    // about content does not count and the track name alone is left.
    deliverable.clipNameRecognition = NameRecognition{sfx, "fx-hard-effects", 0.9};
    auto v = EvidenceScorer::verdict(deliverable);
    EXPECT_EQ(v.trail, (std::vector<std::string>{"prior:track-name +1.0 music"}));

    auto gun = input("Gun_Shot_Dialog", "Track 1");
    // The gun shot wording marks a sound effects name, so the recognised speech is cut to 0.5
    // points and its subcategory is dropped.
    gun.clipNameRecognition = NameRecognition{speech, "dx-sync-dialogue", 0.9};
    v = EvidenceScorer::verdict(gun);
    EXPECT_EQ(v.trail, (std::vector<std::string>{"prior:engine-name:sfx-context +0.5 speech"}));
    EXPECT_EQ(v.subcategoryID, std::nullopt);

    auto recognised = input("Door slam", "FX");
    // Even a recognition confidence of 0.1 earns the full 2.0 points; the weight does not scale
    // with it. The clip name's subcategory wins over the track's "fx-foley", in line with its
    // greater weight.
    recognised.clipNameRecognition = NameRecognition{sfx, "fx-hard-effects", 0.1};
    recognised.trackNameRecognition = NameRecognition{sfx, "fx-foley", 0.7};
    v = EvidenceScorer::verdict(recognised);
    EXPECT_EQ(v.trail, (std::vector<std::string>{"prior:engine-name +2.0 sfx", "prior:engine-track +1.0 sfx"}));
    EXPECT_EQ(v.subcategoryID, "fx-hard-effects");
    EXPECT_EQ(v.decidedBy, "prior:engine-name");

    struct Case {
        const char* clip;
        const char* track;
        std::vector<std::string> trail;
    };
    // Without a recognition the plain text of the names is used. A clip name is worth 1.5, or 0.5
    // when the match is weak, and a track name 1.0; an empty track name adds no line.
    for (const auto& [clip, track, trail] : {
             Case{"A001", "Boom 1", {"prior:track-name +1.0 speech"}},
             Case{"A001", "Music", {"prior:track-name +1.0 music"}},
             Case{"PianoTheme.aif", "Track 2", {"prior:clip-name:weak +0.5 music"}},
             Case{"FX_Door", "", {"prior:clip-name +1.5 sfx"}},
         })
        EXPECT_EQ(EvidenceScorer::verdict(input(clip, track)).trail, trail) << clip;
}

TEST(EvidenceScorer, ModelEvidenceAndRules) {
    auto oneSecond = input("A001", "Track 1", 1.0);
    oneSecond.ml = stems({{speech, 0.8}});
    auto v = EvidenceScorer::verdict(oneSecond);
    EXPECT_EQ(v.trail, (std::vector<std::string>{"ml:speech:0.80 +1.3 speech"}));
    // Evidence is 2.5 × (mass − chance) / (1 − chance) × a duration factor that rises from 0.35 at
    // 0 s to 1 at 2 s. Here (0.8 − 3/19) / (16/19) = 0.7625, times 2.5 is 1.90625, and the factor
    // at 1 s is 0.675, which gives 1.28671875.
    EXPECT_DOUBLE_EQ(v.margin, 1.28671875);
    EXPECT_EQ(v.category, speech);
    // The confidence of the model's record is passed on, not the 0.8 of stem mass that earned the
    // points.
    EXPECT_EQ(v.mlConfidence, 0.9);

    auto shortMusic = input("A001", "Track 1", 2.5);
    // Both categories start with 1.2 points. The rule takes 1.0 from music and gives 0.5 to
    // effects, so the lead is 1.7 − 0.2 = 1.5. The masses, about 0.62 and 0.75, add up to more
    // than 1, which is fine because each is weighed on its own.
    shortMusic.ml = stems({{music, massFor(music, 1.2)}, {sfx, massFor(sfx, 1.2)}}, music);
    v = EvidenceScorer::verdict(shortMusic);
    EXPECT_EQ(v.category, sfx);
    EXPECT_NEAR(v.margin, 1.5, 1e-9);
    EXPECT_EQ(v.trail.back(), "rule:short-music +0.5 sfx");

    // With 1.0 instead of 1.2 points from the model, effects no longer has enough evidence, and
    // the clip ends up unknown.
    shortMusic.ml = stems({{music, massFor(music, 1.2)}, {sfx, massFor(sfx, 1.0)}}, music);
    v = EvidenceScorer::verdict(shortMusic);
    EXPECT_EQ(v.category, unknown);
    EXPECT_EQ(v.decidedBy, "low-evidence");

    auto tiny = input("A001", "Track 1", 0.2);
    // Full confidence at 0.2 s earns 2.5 × 0.415, about 1.04 points. The rule for tiny clips takes
    // all of it, so speech cannot win on such a clip by the model alone.
    tiny.ml = MLClassification{speech, std::nullopt, 1.0, std::nullopt, std::nullopt};
    v = EvidenceScorer::verdict(tiny);
    EXPECT_EQ(v.category, unknown);
    EXPECT_EQ(v.trail.back(), "rule:tiny-speech:capped -1.0 speech");

    auto stereo = input("A001", "Track 1", 10.0);
    stereo.clip.channelCount = 2;
    // The discount of 1.5 leaves about 0.55, still enough of a lead for speech.
    stereo.ml = MLClassification{speech, "dx-sync-dialogue", 0.85, std::nullopt, std::nullopt}; // 2.05 of evidence
    v = EvidenceScorer::verdict(stereo);
    EXPECT_EQ(v.category, speech);
    EXPECT_EQ(v.decidedBy, "ml:0.85");
    EXPECT_EQ(v.subcategoryID, "dx-sync-dialogue");
    EXPECT_EQ(v.trail.back(), "rule:stereo-speech -1.5 speech");
    // Here about 0.41 is left after the discount.
    stereo.ml->confidence = 0.8; // 1.91 of evidence: the discount leaves too small a lead
    EXPECT_EQ(EvidenceScorer::verdict(stereo).decidedBy, "low-margin");

    // A mono clip on one side of a stereo pair is half of a stereo signal: the same discount.
    auto side = input("A001", "A5", 10.0);
    // Uses the 0.8 that failed on the stereo clip, so the flag alone must bring the same outcome.
    // Clearing it below restores the full 1.91 points and the speech verdict.
    side.onStereoPair = true;
    side.ml = MLClassification{speech, std::nullopt, 0.8, std::nullopt, std::nullopt};
    v = EvidenceScorer::verdict(side);
    EXPECT_EQ(v.decidedBy, "low-margin");
    EXPECT_EQ(v.trail.back(), "rule:stereo-speech -1.5 speech");
    side.onStereoPair = false;
    EXPECT_EQ(EvidenceScorer::verdict(side).category, speech);
}

TEST(EvidenceScorer, GroupModelGivesTheGroupAndNamesGiveTheSubcategory) {
    // 0.7 of a group model's mass on effects is well above its chance of a quarter; a label model's
    // effects chance is 10 of 19, so the same mass from it is too little evidence to decide.
    auto generic = input("A1-03.wav", "Audio 1");
    generic.ml = stems({{sfx, 0.7}, {speech, 0.2}, {music, 0.1}}, sfx);
    // Against a chance of 0.25, effects earns 2.5 × 0.45 / 0.75 = 1.5. Speech at 0.2 and music at
    // 0.1 lie below a quarter and leave no trail line.
    generic.ml->groupsOnly = true;
    auto v = EvidenceScorer::verdict(generic);
    EXPECT_EQ(v.category, sfx);
    EXPECT_EQ(v.subcategoryID, std::nullopt);
    EXPECT_EQ(v.trail, (std::vector<std::string>{"ml:sfx:0.70:group +1.5 sfx"}));
    // Unset counts as a label model. Effects now earns 2.5 × (0.7 − 10/19) / (9/19), about 0.92,
    // and speech at 0.2 is just above its chance of 3/19 and earns 0.125. Music at 0.1 is still
    // below chance.
    generic.ml->groupsOnly.reset();
    v = EvidenceScorer::verdict(generic);
    EXPECT_EQ(v.decidedBy, "low-evidence");
    EXPECT_EQ(v.trail, (std::vector<std::string>{"ml:speech:0.20 +0.1 speech", "ml:sfx:0.70 +0.9 sfx"}));

    // The model's group agrees with the name, whose subcategory stands; a subcategory the group
    // model's record carries is never used.
    auto named = input("Door slam", "Audio 2");
    named.clipNameRecognition = NameRecognition{sfx, "fx-hard-effects", 0.8};
    // The record carries "fx-impacts" so that the test would notice if it replaced the name's
    // subcategory. The mass of 0.9 earns 2.5 × 0.65 / 0.75, about 2.17.
    named.ml = MLClassification{sfx, "fx-impacts", 0.9, std::map<ClipCategory, double>{{sfx, 0.9}}, true};
    v = EvidenceScorer::verdict(named);
    EXPECT_EQ(v.category, sfx);
    EXPECT_EQ(v.subcategoryID, "fx-hard-effects");
    EXPECT_TRUE(hasLine(v, "ml:sfx:0.90:group +2.2 sfx")) << ::testing::PrintToString(v.trail);
}

TEST(EvidenceScorer, ModelAnswersWithoutEvidence) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        MLClassification ml;
        const char* what;
    };
    // These answers are treated as if the model had not spoken: no evidence and no model
    // confidence in the verdict. The margin is checked too, since a NaN let into the sums would
    // spread to it.
    for (const auto& [ml, what] : {
             Case{{ClipCategory::others, std::nullopt, 0.9, std::nullopt, std::nullopt}, "top others"},
             Case{{speech, std::nullopt, nan, std::nullopt, std::nullopt}, "confidence not a number"},
             Case{{music, std::nullopt, inf, std::nullopt, std::nullopt}, "infinite confidence"},
             Case{{speech, std::nullopt, nan, std::map<ClipCategory, double>{{speech, nan}, {music, inf}}, std::nullopt}, "stems"},
         }) {
        auto in = input("A001", "Track 1");
        in.ml = ml;
        auto v = EvidenceScorer::verdict(in);
        EXPECT_EQ(v.decidedBy, "no-evidence") << what;
        EXPECT_FALSE(v.mlConfidence) << what;
        EXPECT_FALSE(std::isnan(v.margin)) << what;
    }

    auto belowChance = input("A001", "Track 1");
    // In contrast to the table above, 0.1 is a usable number below the speech chance of about
    // 0.158, so the confidence is kept although it earns nothing.
    belowChance.ml = MLClassification{speech, std::nullopt, 0.1, std::nullopt, std::nullopt};
    auto low = EvidenceScorer::verdict(belowChance); // no evidence, but the model took part
    EXPECT_EQ(low.decidedBy, "no-evidence");
    EXPECT_EQ(low.mlConfidence, 0.1);

    auto zeroRate = input("A001", "Track 1");
    // Dividing the duration by this rate would give infinity, so the scorer needs a case for it.
    // The music evidence is 2.5 × 0.35 = 0.875, and the usual deduction of 1.0 is capped at that
    // amount so the score does not go below zero.
    zeroRate.sampleRate = 0;
    zeroRate.ml = MLClassification{music, std::nullopt, 1.0, std::nullopt, std::nullopt};
    auto v = EvidenceScorer::verdict(zeroRate); // counts as 0 s: factor 0.35, short music takes it all
    EXPECT_EQ(v.trail, (std::vector<std::string>{"ml:1.00 +0.9 music", "rule:short-music:capped -0.9 music"}));
}

TEST(EvidenceScorer, TextTests) {
    struct Case {
        const char* name;
        bool deliverable;
        bool sfxContext;
    };
    // Matching looks at words, not at loose substrings: "shotgun" and "fullmixer" do not count,
    // while an underscore or ampersand separates words, as in "Hits_01" and "Fist&Punch". The "é"
    // in "Gunée" ends the word "Gun" as well. "boomerang" and "Sweeping_pan" show that some terms
    // match with a longer ending.
    for (auto [name, deliverable, sfxContext] : {
             Case{"M&E", true, false},          Case{"Reel 2 M & E", true, false}, Case{"Full_Mix", true, false},
             Case{"printmaster", true, false},  Case{"PRINT-MASTERS", true, false}, Case{"DME_stems", true, false},
             Case{"Texted.v2", true, false},    Case{"fullmixer", false, false},   Case{"Mixdowns", false, false},
             Case{"Gunée", false, true},        Case{"gunshot", false, false},     Case{"shotgun", false, false},
             Case{"Hits_01", false, true},      Case{"hitman", false, false},      Case{"boomerang", false, true},
             Case{"Sweeping_pan", false, true}, Case{"Fist&Punch", false, true},   Case{"Dialog", false, false},
         }) {
        EXPECT_EQ(EvidenceScorer::isDeliverableMix(name), deliverable) << name;
        EXPECT_EQ(EvidenceScorer::hasSFXLibraryContext(name), sfxContext) << name;
    }
    // The vector type is spelled out because nested braces alone give the loop no type to deduce.
    // A missing originator and an empty one both count as no recorder, and a model name such as
    // "F8" is enough without a maker.
    for (auto [originator, recorder] : std::vector<std::pair<std::optional<std::string>, bool>>{
             {std::nullopt, false}, {"", false}, {"Pro Tools", false}, {"ZOOM F8n", true}, {"MixPre-6 II", true},
             {"Sound Dev: 702T", false}, {"Nagra VI", true}, {"F8", true}})
        EXPECT_EQ(EvidenceScorer::looksLikeFieldRecorder(originator), recorder) << originator.value_or("none");
}

TEST(EvidenceScorer, RecorderFilesOfTheCorpus) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto files = testing::corpusFiles(corpus / "wav" / "wavinfo", ".wav");
    // An empty listing would let the loop below pass without checking anything.
    ASSERT_FALSE(files.empty());
    int withTake = 0;
    for (const auto& file : files) {
        auto in = input(file.filename().string(), "Track 1");
        in.clip.metadata = morvane::WAVMetadataReader::read(file);
        auto v = EvidenceScorer::verdict(in);
        // Production metadata is strong evidence for speech, but it must stay a matter of points
        // that other evidence can outweigh.
        EXPECT_FALSE(v.isAbsolute) << file;
        const bool production = in.clip.metadataValue("SCENE") || in.clip.metadataValue("TAKE");
        withTake += production;
        if (production) {
            EXPECT_TRUE(hasLine(v, "prior:production-metadata +3.0 speech")) << file;
            EXPECT_EQ(v.category, speech) << file;
        }
    }
    // The speech checks run only for files with a scene or take, so this makes sure that enough of
    // them were met.
    EXPECT_GE(withTake, 5);
}

} // namespace
} // namespace kadro
