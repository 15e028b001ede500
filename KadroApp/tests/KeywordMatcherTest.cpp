/*
 * Checks how the name of a clip or a track is turned into a class signal, a family with a flag for
 * a strong match, or into no signal at all. Two tables drive the public answers for clips and
 * tracks. The tests after them go down to the pieces those answers rest on: base names, words,
 * parts of compounds and the strength of a family's match. The last test feeds in names of about a
 * megabyte. The calls are static and share no state, so the order of the tests does not matter.
 */
#include "KadroApp/Classification/KeywordMatcher.h"

#include "KadroApp/tests/ClassificationFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using Signal = KeywordMatcher::Signal;
using Strength = KeywordMatcher::Strength;
using namespace testing;

// An empty signal stands both for a name without a keyword, such as "boom", and for one whose
// keywords pull towards different families, such as "Score_Whoosh".
struct SignalCase {
    const char* name;
    std::optional<Signal> signal;
};

// Position decides a good deal here. "a_b_c_fx" has its keyword as the fourth word and gets
// nothing, and "a_b_c_music" in the same place gets music with the weak flag, while "music_tech"
// opens with the word and gets the strong one.
TEST(KeywordMatcher, ClipSignals) {
    for (const auto& [name, signal] : {
             SignalCase{"VO_Line12.wav", Signal{speech, true}},
             SignalCase{"Forest_AMB_01", Signal{sfx, true}},
             SignalCase{"a_b_c_fx", std::nullopt},
             SignalCase{"PianoTheme.aif", Signal{music, false}},
             SignalCase{"Score_Whoosh", std::nullopt},
             SignalCase{"Dialogue whoosh", Signal{speech, true}},
             SignalCase{".wav", std::nullopt},
             SignalCase{"boom", std::nullopt},
             SignalCase{"MÚSICA_01", Signal{music, false}},
             SignalCase{"Canción.WAV", Signal{music, false}},
             SignalCase{"M\u0055\u0301SICA_02", Signal{music, false}}, // decomposed accent
             SignalCase{"Presa diretta.wav", Signal{speech, false}},
             SignalCase{"sound_effect_02", Signal{sfx, false}},
             SignalCase{"(vo)", Signal{speech, true}},
             SignalCase{"car_pass", std::nullopt},
             // whole words and whole parts of compounds only, never pieces of other words
             SignalCase{"DoorSlam", Signal{sfx, true}},
             SignalCase{"SFXDoor", Signal{sfx, true}},
             SignalCase{"SoundEffect", Signal{sfx, false}},
             SignalCase{"Footsteps_Gravel", Signal{sfx, false}},
             SignalCase{"explosions2", Signal{sfx, false}},
             SignalCase{"sharpening", std::nullopt},
             SignalCase{"embassy", std::nullopt},
             SignalCase{"organic_growth", std::nullopt},
             SignalCase{"scoreboard_blip", std::nullopt},
             // a trailing locale code says nothing; an upper-case BG is a background
             SignalCase{"hello_bg.ogg", std::nullopt},
             SignalCase{"forest_en_GB", std::nullopt},
             SignalCase{"City_BG", Signal{sfx, true}},
             SignalCase{"Line_vo", Signal{speech, true}},
             // words that say their class on their own, as a whole part of an early word
             SignalCase{"music005.ogg", Signal{music, true}},
             SignalCase{"music_tech", Signal{music, true}},
             SignalCase{"Cue_12", Signal{music, true}},
             SignalCase{"1M2 score", Signal{music, true}},
             SignalCase{"dialog07", Signal{speech, true}},
             SignalCase{"a_b_c_music", Signal{music, false}},
             SignalCase{"musical_box", std::nullopt},
             // a sound library's category ID opening four blocks: an effect, unless voices, crowds or music
             SignalCase{"DOORWood_Slam Heavy_JD_Doors Vol 1.wav", Signal{sfx, true}},
             SignalCase{"FEETHmn-Gravel_Walk Slow_AB_Steps", Signal{sfx, true}},
             SignalCase{"CRWDCheer_Stadium_JD_Crowds", std::nullopt},
             SignalCase{"MUSCPerc_Gong_JD_Gongs", std::nullopt},
             SignalCase{"DOORWood_Heavy", std::nullopt},
             SignalCase{"DoorWood_Slam_JD_Doors", Signal{sfx, true}}, // "slam", not an ID
             SignalCase{"ADRLine_sc12_t3_x", Signal{speech, true}},
         })
        EXPECT_EQ(KeywordMatcher::clipSignal(name), signal) << name;
}

// Tracks follow rules of their own: "BOOM" is speech on a track but says nothing as a clip name. A
// width in brackets at the end does not count, so "(Stereo)" alone leaves no word to judge.
TEST(KeywordMatcher, TrackSignals) {
    for (const auto& [name, signal] : {
             SignalCase{"BOOM (Mono)", Signal{speech, true}},
             SignalCase{"Lav 2 (Stereo)", Signal{speech, true}},
             SignalCase{"   ", std::nullopt},
             SignalCase{"(Stereo)", std::nullopt},
             SignalCase{"Presa Diretta 2", Signal{speech, false}},
             SignalCase{"Music", Signal{music, true}},
             SignalCase{"MX 1", Signal{music, true}},
             SignalCase{"FX Whoosh", Signal{sfx, true}},
             SignalCase{"Score FX", std::nullopt},
             SignalCase{"Track 1", std::nullopt},
             SignalCase{"bg", std::nullopt},
             SignalCase{"FoleyFeet", Signal{sfx, false}},
         })
        EXPECT_EQ(KeywordMatcher::trackSignal(name), signal) << name;
}

TEST(KeywordMatcher, BaseNamesAndWords) {
    struct Case {
        const char* name;
        const char* base;
    };
    // The result is in lower case, without file extensions, channel letters, stitch marks and
    // short take counters. "Take_003(+ stitched)" loses the mark and then the counter and becomes
    // "take". Four digits stay, as in "take_1234", and so does "_lr".
    for (auto [name, base] : {
             Case{"Take_L", "take"},
             Case{"Take_003(+ stitched)", "take"},
             Case{"Shot.MXF_01", "shot"},
             Case{"Dialogue_01.new", "dialogue_01"},
             Case{"A.wav.B.flac", "a.b"},
             Case{"Take_01 (+stitched)-2", "take"},
             Case{"Take_1234", "take_1234"},
             Case{"Room.R", "room"},
             Case{"Kick_LR", "kick_lr"},
         })
        EXPECT_EQ(KeywordMatcher::clipBaseName(name), base) << name;

    // Separators are not merged, so a bracket at either end leaves an empty word. Those empty
    // words take up places when the first three words are examined.
    EXPECT_EQ(KeywordMatcher::words("(vo)"), (std::vector<std::string>{"", "vo", ""}));
    // The last separator is a no-break space, which splits words like a plain one.
    EXPECT_EQ(KeywordMatcher::words("a,b;c:d[e]f g\u00A0h"),
              (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}));
    EXPECT_EQ(KeywordMatcher::words(""), (std::vector<std::string>{""}));
    using Parts = std::vector<std::string>;
    // Parts break where the case rises, between letters and digits, and before the last capital of
    // a run, so "UIClick" gives "ui" and "click". Unlike words, parts have no empty entries.
    EXPECT_EQ(KeywordMatcher::parts("DoorSlam2_UIClick"), (Parts{"door", "slam", "2", "ui", "click"}));
    EXPECT_EQ(KeywordMatcher::parts("1kTONE (L)"), (Parts{"1", "k", "tone", "l"}));
    // The small "s" after a run of capitals does not start a new part, so "DVDs" stays whole, and
    // accented letters change case like plain ones.
    EXPECT_EQ(KeywordMatcher::parts("MÚSICA-Été DVDs"), (Parts{"música", "été", "dvds"}));
}

// The word list and the full text are passed separately: exact matches come from the first three
// words, partial ones from the text. Two empty words still leave "fx" in third place, which is
// exact; as the fourth word it gives none.
TEST(KeywordMatcher, StrengthLooksAtTheFirstThreeWordsForExactWords) {
    const auto& fx = KeywordMatcher::Family::sfx();
    EXPECT_EQ(KeywordMatcher::strength(fx, {"", "", "fx"}, "__fx"), Strength::exact);
    EXPECT_EQ(KeywordMatcher::strength(fx, {"a", "b", "c", "fx"}, "a_b_c_fx"), Strength::none);
    EXPECT_EQ(KeywordMatcher::strength(fx, {}, "room_tone"), Strength::partial);
    // Pins the sizes of the two speech lists, so adding or dropping a word in either one must be
    // matched here. The track list is two words longer.
    EXPECT_EQ(KeywordMatcher::Family::speechInTracks().exactWords.size(), 22u);
    EXPECT_EQ(KeywordMatcher::Family::speech().exactWords.size(), 20u);
}

// The closing "x" keeps the long run of counters from ending the name, which is the hard case for
// a pattern anchored at the end. The "DX" in front must still decide the signal.
TEST(KeywordMatcher, MegabyteNameEndsWithoutACrash) {
    std::string name;
    while (name.size() < (1u << 20)) name += "_1";
    // The take-counter pattern gives up on this name, which then keeps its counters.
    EXPECT_EQ(KeywordMatcher::clipSignal("DX" + name + "x"), (Signal{speech, true}));
    // One word of 1048576 letters with no separator tests the keyword search itself, without
    // counters.
    std::string plain(1 << 20, 'q');
    EXPECT_EQ(KeywordMatcher::clipSignal(plain), std::nullopt);
}

} // namespace
} // namespace kadro
