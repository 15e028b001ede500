/*
 * Checks the two ways to a verdict: from logits through KelvrinRules, and from the helper's
 * printed text through KelvrinLightOutput, whose number format KelvrinNumbers covers. The rule
 * tests build logits with probabilityRow, so that a case can be written in probabilities, and read
 * back label, stem, confidence and masses from determineVerdict. The output tests parse a text and
 * then compare both the raw label and the classification made from it. The tests share no state
 * and can run in any order.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinRules.h"
#include "KadroApp/Classification/Kelvrin/KelvrinError.h"
#include "KadroApp/Classification/Kelvrin/KelvrinLightOutput.h"
#include "KadroApp/Classification/Kelvrin/KelvrinNumbers.h"

#include "KadroShared/Testing/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace kadro {
namespace {

using Stem = KelvrinRules::Stem;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Logits whose softmax has `probabilities` at their indices and the rest spread evenly.
KelvrinRules::Logits probabilityRow(const std::map<std::size_t, double>& probabilities) {
    // Softmax of the logs of probabilities that sum to 1 gives the same probabilities back, so the
    // logs can serve as logits. For {5: 0.7, 1: 0.1} the other 17 of the 19 labels get 0.2 / 17,
    // about 0.0118 each.
    double given = 0;
    for (const auto& [i, p] : probabilities)
        given += p;
    const double rest = (1 - given) / double(KelvrinRules::labelCount - probabilities.size());
    KelvrinRules::Logits logits{};
    for (std::size_t i = 0; i < KelvrinRules::labelCount; ++i) {
        const auto it = probabilities.find(i);
        const double p = it == probabilities.end() ? rest : it->second;
        // The log of 0 is minus infinity, so a finite -1000 is used, which softmax turns into
        // practically nothing. This happens when the given values already sum to 1, as in the stem
        // tie of 0.5 and 0.5.
        logits[i] = p > 0 ? std::log(p) : -1000.0;
    }
    return logits;
}

TEST(KelvrinRules, Softmax) {
    struct Case {
        std::vector<double> in, out;
    };
    // A plain exp(1000) overflows to infinity and the division then gives NaN, so the second case
    // fails for a softmax that does not scale its input first. A NaN among the inputs gives zeros
    // for the whole row, and an empty row stays empty.
    for (const auto& c :
         std::vector<Case>{{{0, 0}, {0.5, 0.5}}, {{1000, 0}, {1, 0}}, {{nan, 1}, {0, 0}}, {{}, {}}}) {
        const auto got = KelvrinRules::softmax(c.in);
        ASSERT_EQ(got.size(), c.out.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_DOUBLE_EQ(got[i], c.out[i]);
    }
}

TEST(KelvrinRules, FillWindowLoopsTheAudio) {
    const std::vector<float> abc{1, 2, 3};
    // Eight samples from three are two whole loops and the first two samples again. With no audio
    // the window is all zeros, and audio longer than the window is cut at its end.
    EXPECT_EQ(KelvrinRules::fillWindow(abc, 8), (std::vector<float>{1, 2, 3, 1, 2, 3, 1, 2}));
    EXPECT_EQ(KelvrinRules::fillWindow({}, 4), (std::vector<float>(4, 0.0f)));
    EXPECT_EQ(KelvrinRules::fillWindow(abc, 3), abc);
    EXPECT_EQ(KelvrinRules::fillWindow(abc, 2), (std::vector<float>{1, 2}));
}

TEST(KelvrinRules, Verdicts) {
    struct Case {
        const char* name;
        std::vector<KelvrinRules::Logits> windows;
        double duration;
        std::string_view label;
        Stem stem;
    };
    // Effects have the higher peak, 0.97 against 0.81, and win unless the rescue applies. The
    // cases below show dialogue chosen at 120 s, but not at 180 s or with a NaN duration.
    const auto effectsThenDialogue = std::vector{probabilityRow({{10, 0.97}}), probabilityRow({{1, 0.81}})};
    // Silence wins at 0.7 but not at 0.59, where the best label of another stem is taken although
    // silence is still the largest. At 2.9 s music is not counted, so dialogue with 0.1 + 2 *
    // 0.0118 = 0.1235 narrowly beats effects with 10 * 0.0118 = 0.1176. At 3.0 s music counts
    // again and wins.
    const std::vector<Case> cases{
        {"silence at 0.7", {probabilityRow({{18, 0.7}})}, 10, "silence", Stem::silence},
        {"silence at 0.59 is retained",
         {probabilityRow({{18, 0.59}, {10, 0.2}})},
         10,
         "hard_effects",
         Stem::effects},
        {"music under 3 s has no mass",
         {probabilityRow({{5, 0.7}, {1, 0.1}})},
         2.9,
         "studio_speech",
         Stem::dialogue},
        {"music at 3 s counts",
         {probabilityRow({{5, 0.7}, {1, 0.1}})},
         3.0,
         "instrumental_music",
         Stem::music},
        {"rescue at 120 s", effectsThenDialogue, 120, "studio_speech", Stem::dialogue},
        {"no rescue at 180 s", effectsThenDialogue, 180, "hard_effects", Stem::effects},
        {"no rescue without a duration", effectsThenDialogue, nan, "hard_effects", Stem::effects},
        {"label tie: the earlier index",
         {probabilityRow({{10, 0.4}, {11, 0.4}})},
         10,
         "hard_effects",
         Stem::effects},
        {"stem tie: dialogue before music",
         {probabilityRow({{0, 0.5}, {5, 0.5}})},
         10,
         "sync_dialogue",
         Stem::dialogue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto verdict = KelvrinRules::determineVerdict(c.windows, c.duration);
        ASSERT_TRUE(verdict);
        EXPECT_EQ(verdict->label, c.label);
        EXPECT_EQ(verdict->stem, c.stem);
        // From 3 s the confidence is the chosen stem's mass (under 3 s its share: see below).
        if (!(c.duration < 3.0)) EXPECT_DOUBLE_EQ(verdict->confidence, verdict->stemMasses.at(c.stem));
    }
    // Without windows there is no verdict, so a caller must test the optional before reading it.
    EXPECT_FALSE(KelvrinRules::determineVerdict({}, 10));
}

TEST(KelvrinRules, ShortClipConfidenceIsTheShareOfTheStemsCounted) {
    // Music 0.7 and speech 0.1; the other 17 labels 0.2 / 17 each: dialogue 0.1 + 2 x, effects 10 x.
    const double x = 0.2 / 17;
    // Dialogue is 2.1 / 17, about 0.1235, and effects 2 / 17, about 0.1176. The expected share of
    // dialogue is then 2.1 / 4.1, about 0.512.
    const double dialogue = 0.1 + 2 * x, effects = 10 * x;
    const auto row = probabilityRow({{5, 0.7}, {1, 0.1}});
    for (bool groupsOnly : {false, true}) {
        SCOPED_TRACE(groupsOnly);
        const auto shortClip = KelvrinRules::determineVerdict({row}, 2.9, groupsOnly);
        ASSERT_TRUE(shortClip);
        EXPECT_EQ(shortClip->stem, Stem::dialogue);
        EXPECT_NEAR(shortClip->confidence, dialogue / (dialogue + effects), 1e-12);
        // The masses stay as they were counted: no music, dialogue's own mass.
        EXPECT_EQ(shortClip->stemMasses.size(), 2u);
        EXPECT_NEAR(shortClip->stemMasses.at(Stem::dialogue), dialogue, 1e-12);
        // With groupsOnly the label's probability is the mass of its whole stem, 0.1235; otherwise
        // it is the 0.1 of the label alone. The flag changes neither stem nor confidence here.
        EXPECT_NEAR(shortClip->labelProbability, groupsOnly ? dialogue : 0.1, 1e-12);

        const auto threeSeconds = KelvrinRules::determineVerdict({row}, 3.0, groupsOnly);
        ASSERT_TRUE(threeSeconds);
        EXPECT_EQ(threeSeconds->stem, Stem::music);
        // Music is its label's 0.7 plus four others of 0.0118, about 0.747. From 3 s on this mass
        // is the confidence itself and is not divided by a sum.
        EXPECT_NEAR(threeSeconds->confidence, 0.7 + 4 * x, 1e-12);
    }
    // A rescue under 3 s: dialogue's share, below one half as the effects mass is larger.
    const auto rescued =
        KelvrinRules::determineVerdict({probabilityRow({{10, 0.97}}), probabilityRow({{1, 0.81}})}, 2.0);
    ASSERT_TRUE(rescued);
    const auto& m = rescued->stemMasses;
    EXPECT_EQ(rescued->stem, Stem::dialogue);
    // Only dialogue and effects enter the sum, since music is left out for a clip this short.
    const double share = m.at(Stem::dialogue) / (m.at(Stem::dialogue) + m.at(Stem::effects));
    EXPECT_NEAR(rescued->confidence, share, 1e-12);
    EXPECT_LT(share, 0.5);
}

TEST(KelvrinRules, SilenceAndMasses) {
    const auto silence = KelvrinRules::determineVerdict({probabilityRow({{18, 0.7}})}, 10);
    EXPECT_NEAR(silence->confidence, 0.7, 1e-12);
    EXPECT_NEAR(silence->labelProbability, 0.7, 1e-12);
    // A silence verdict carries a single mass, so code that reads the other stems must not expect
    // them to be there.
    EXPECT_EQ(silence->stemMasses.size(), 1u);

    const auto shortMusic = KelvrinRules::determineVerdict({probabilityRow({{5, 0.7}, {1, 0.1}})}, 2.9);
    // A stem that was not counted is missing from the map instead of being present with 0, so at()
    // would throw for it.
    EXPECT_FALSE(shortMusic->stemMasses.contains(Stem::music));
    EXPECT_FALSE(shortMusic->stemMasses.contains(Stem::silence));

    // After the rescue the confidence is the dialogue mass, lower than the effects mass.
    const auto rescued =
        KelvrinRules::determineVerdict({probabilityRow({{10, 0.97}}), probabilityRow({{1, 0.81}})}, 120);
    EXPECT_LT(rescued->confidence, rescued->stemMasses.at(Stem::effects));
    EXPECT_EQ(KelvrinRules::stem("effects"), Stem::effects);
    // Stem words are matched with their case, so a capital letter gives no stem.
    EXPECT_FALSE(KelvrinRules::stem("Effects"));
}

TEST(KelvrinNumbers, ParseRoundAndShortest) {
    struct Parse {
        std::string_view text;
        std::optional<double> value;
    };
    // The whole text must be a number: a space, a quote or a decimal comma anywhere gives no
    // value. One sign is accepted, and so are hexadecimal floats, where 0x1p-1 is 1 * 2^-1 = 0.5.
    // A number too large for a double becomes infinity instead of being refused.
    for (const auto& c : std::vector<Parse>{{"0.87", 0.87},
                                            {"0x1p-1", 0.5},
                                            {"-0X1P-1", -0.5},
                                            {"inf", inf},
                                            {"-Infinity", -inf},
                                            {"+1", 1.0},
                                            {"1e400", inf},
                                            {".5", 0.5},
                                            {" 0.9", {}},
                                            {"0.9 ", {}},
                                            {"\"0.9\"", {}},
                                            {"", {}},
                                            {"+-1", {}},
                                            {"0x", {}},
                                            {"1,5", {}}}) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(KelvrinNumbers::parse(c.text), c.value);
    }
    // NaN is unequal even to itself, so it cannot stand in the table above, which compares with
    // ==.
    EXPECT_TRUE(std::isnan(*KelvrinNumbers::parse("nan")));

    // Under a locale with a decimal comma, strtod would stop at the point in "0.25" and printf
    // would write "0,25". The checks from here on must give the same results as in any other
    // locale.
    testing::CommaDecimalLocale comma;
    // 0.123456 is 1234.56 ten-thousandths, which rounds up to 1235; 0.61234 is 6123.4 and rounds
    // down to 6123.
    EXPECT_EQ(KelvrinNumbers::rounded4(0.123456), 0.1235);
    EXPECT_EQ(KelvrinNumbers::rounded4(0.61234), 0.6123);
    EXPECT_EQ(KelvrinNumbers::parse("0.25"), 0.25);
    EXPECT_EQ(KelvrinNumbers::parse("1.5e400"), inf);
    EXPECT_EQ(KelvrinNumbers::parse("-1.5e-400"), -0.0);
    // Whole numbers keep a ".0", and very small or large values switch to an exponent of at least
    // two digits.
    for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
             {0.0, "0.0"}, {0.25, "0.25"}, {100.0, "100.0"}, {1e-05, "1e-05"}, {1e16, "1e+16"}, {0.1, "0.1"}})
        EXPECT_EQ(KelvrinNumbers::shortest(value), text);
}

TEST(KelvrinLightOutput, ParsesHelperOutput) {
    const std::string full = "Key: MAIN_INSTRUMENT, Value: \"studio_speech\"\n"
                             "Key: CONFIDENCE, Value: 0.87\n"
                             "Key: STEM, Value: dialogue\n"
                             "Key: STEM_MASSES, Value: dialogue=0.8; music=0.1; effects=0.05; silence=0.05\n";
    // The stem words map to categories: dialogue to speech, effects to sfx and silence to others.
    const std::map<ClipCategory, double> fullMasses{{ClipCategory::speech, 0.8},
                                                    {ClipCategory::music, 0.1},
                                                    {ClipCategory::sfx, 0.05},
                                                    {ClipCategory::others, 0.05}};
    using Masses = std::optional<std::map<ClipCategory, double>>;
    // label is the text as the helper gave it, while expected is what classification() makes of
    // it. Masses{} is an empty optional, meaning no masses at all, and not an empty map.
    struct Case {
        const char* name;
        std::string output;
        std::string label;
        MLClassification expected;
    };
    // A missing or unreadable confidence becomes 0.6, as with "0.9" in quotes, which the number
    // parser refuses. A stem that disagrees with the label decides the category and drops the
    // subcategory. In the mass pieces only " effects = 0.4" has a name, one equals sign and a
    // number, so it alone survives. If no piece survives, the masses are absent.
    const std::vector<Case> cases{
        {"full output", full, "studio_speech", {ClipCategory::speech, "dx-studio-speech", 0.87, fullMasses, std::nullopt}},
        {"the stem wins",
         "Key: MAIN_INSTRUMENT, Value: \"studio_speech\"\nKey: STEM, Value: music\n",
         "studio_speech",
         {ClipCategory::music, std::nullopt, 0.6, Masses{}, std::nullopt}},
        {"legacy fragment",
         "{\"Value\": \"Ambience\"}",
         "Ambience",
         {ClipCategory::sfx, "fx-ambience", 0.6, Masses{}, std::nullopt}},
        {"the field beats the fragment",
         "{\"Value\": \"Ambience\"}\nKey: MAIN_INSTRUMENT, Value: foley",
         "foley",
         {ClipCategory::sfx, "fx-foley", 0.6, Masses{}, std::nullopt}},
        {"quoted confidence",
         "Key: MAIN_INSTRUMENT, Value: music\nKey: CONFIDENCE, Value: \"0.9\"",
         "music",
         {ClipCategory::music, std::nullopt, 0.6, Masses{}, std::nullopt}},
        {"spaced silence",
         "Key: MAIN_INSTRUMENT, Value: \" Silence \"\nKey: STEM_MASSES, Value: dialogue=1",
         " Silence ",
         {ClipCategory::others, std::nullopt, 0.6, Masses{{{ClipCategory::speech, 1.0}}}, std::nullopt}},
        {"a comma in the key skips the line",
         "Key: A, B, Value: x\nKey: MAIN_INSTRUMENT, Value: sfx",
         "sfx",
         {ClipCategory::sfx, std::nullopt, 0.6, Masses{}, std::nullopt}},
        {"the later label",
         "Key: MAIN_INSTRUMENT, Value: foley\nKey: MAIN_INSTRUMENT, Value: risers",
         "risers",
         {ClipCategory::sfx, "fx-risers", 0.6, Masses{}, std::nullopt}},
        {"no stem word in the masses",
         "Key: MAIN_INSTRUMENT, Value: x\nKey: STEM_MASSES, Value: speech=0.9",
         "x",
         {ClipCategory::others, std::nullopt, 0.6, Masses{}, std::nullopt}},
        {"U+0085 and U+2028 break lines",
         "Key: MAIN_INSTRUMENT, Value: foley\u0085Key: CONFIDENCE, Value: 0x1p-1",
         "foley",
         {ClipCategory::sfx, "fx-foley", 0.5, Masses{}, std::nullopt}},
        {"U+2028 and CR LF",
         "Key: MAIN_INSTRUMENT, Value: foley\u2028Key: CONFIDENCE, Value: inf\r\n",
         "foley",
         {ClipCategory::sfx, "fx-foley", inf, Masses{}, std::nullopt}},
        {"spaces around a number",
         "Key: MAIN_INSTRUMENT, Value: foley\r\nKey: CONFIDENCE, Value:  0.9",
         "foley",
         {ClipCategory::sfx, "fx-foley", 0.9, Masses{}, std::nullopt}},
        {"mass pieces",
         "Key: MAIN_INSTRUMENT, Value: x\nKey: STEM_MASSES, Value: music==0.2;=0.3; effects = 0.4;music=;;",
         "x",
         {ClipCategory::others, std::nullopt, 0.6, Masses{{{ClipCategory::sfx, 0.4}}}, std::nullopt}},
        {"stem prefix",
         "Key: MAIN_INSTRUMENT, Value: x\nKey: STEM, Value: music_with_vocals",
         "x",
         {ClipCategory::music, std::nullopt, 0.6, Masses{}, std::nullopt}},
        {"capital stem means nothing",
         "Key: MAIN_INSTRUMENT, Value: ambience\nKey: STEM, Value: Dialogue",
         "ambience",
         {ClipCategory::sfx, "fx-ambience", 0.6, Masses{}, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = KelvrinLightOutput::parse(c.output);
        // The label is compared before any clean-up: " Silence " keeps its spaces here and is
        // still recognised as silence by classification().
        EXPECT_EQ(parsed.label, c.label);
        EXPECT_EQ(parsed.classification(), c.expected);
    }
}

TEST(KelvrinLightOutput, NoLabelCarriesTheOutput) {
    // Each text fails for its own reason: nothing at all, a lower-case key, a missing comma, and
    // an old-style fragment with an empty value beside a valid confidence. None of them may lead
    // to a default label.
    for (const std::string output :
         {"", "key: MAIN_INSTRUMENT, Value: foley", "Key: MAIN_INSTRUMENT Value: foley",
          "Key: CONFIDENCE, Value: 0.5\n{\"Value\": \"\"}"}) {
        SCOPED_TRACE(output);
        try {
            KelvrinLightOutput::parse(output);
            // ADD_FAILURE records the missing exception without throwing, so the loop still goes
            // on to the other texts.
            ADD_FAILURE() << "parsed";
        } catch (const KelvrinError& e) {
            EXPECT_EQ(e, KelvrinError::noLabel(output));
        }
    }
}

} // namespace
} // namespace kadro
