// What a clip's name alone says, as a sound editor would read it: the daemon's knowledge base through the
// recogniser bridge, the keyword fallback, and the evidence scorer's decision for a clip with no other
// evidence. A name that says nothing, or only says so by a fragment of another word, stays unknown.
#include "KadroApp/Classification/EvidenceScorer.h"
#include "KadroApp/Classification/NorviRenameKitRecognizer.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/BuildPaths.h"

#include "KadroApp/tests/ClassificationFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace testing;

struct NameCase {
    const char* name;
    ClipCategory category;
};

// Each name's category from its name alone, all names recognised in one batch.
std::vector<ClipCategory> categoriesOf(const std::vector<NameCase>& cases) {
    NorviRenameKitRecognizer recognizer(std::filesystem::path(build::sourceDir) /
                                        "NorviRenameKit/Resources/audio_post_kb.json");
    EXPECT_TRUE(recognizer.isAvailable());
    std::vector<std::string> names;
    for (const auto& c : cases) names.push_back(c.name);
    TestLoop loop;
    const auto recognitions = loop.await(recognizer.recognize(names));
    std::vector<ClipCategory> out;
    for (const auto& name : names) {
        EvidenceScorer::Input in;
        in.clip.name = name;
        in.clip.durationSamples = 4 * kRate;
        in.clip.channelCount = 1;
        in.sampleRate = kRate;
        if (auto r = recognitions.find(name); r != recognitions.end()) in.clipNameRecognition = r->second;
        out.push_back(EvidenceScorer::verdict(in).category);
    }
    return out;
}

void expectCategories(const std::vector<NameCase>& cases) {
    const auto got = categoriesOf(cases);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(got[i], cases[i].category) << cases[i].name << " is " << enumText(got[i]);
}

TEST(NameEvidence, EffectsNamedByWhatTheyAre) {
    expectCategories({
        {"thunder.wav", sfx},          {"sword", sfx},
        {"reload_02.ogg", sfx},        {"debris", sfx},
        {"footsteps", sfx},            {"door_slam", sfx},
        {"DoorSlam", sfx},             {"Footsteps_Gravel_03", sfx},
        {"bullet-ricochet", sfx},      {"explosion_debris", sfx},
        {"metal_hit", sfx},            {"slam", sfx},
        {"rain_thunder_loop", sfx},    {"engine-idle", sfx},
        {"dog_bark2", sfx},            {"whoosh_04", sfx},
        {"arrow_whoosh", sfx},         {"AMB City Traffic", sfx},
        {"City_BG", sfx},              {"crowd_cheer", sfx},
        {"water", sfx},                {"ui_click", sfx},
        {"1k tone", sfx},              {"fire_crackle", sfx},
        {"helicopter-flyby", sfx},     {"pluie_forte", sfx},
        {"Disparo_Escopeta", sfx},
    });
}

TEST(NameEvidence, MusicAndSpeechTerms) {
    expectCategories({
        {"MX_Cue_1M02", music},        {"PianoTheme.aif", music},
        {"battle_theme", music},       {"Score Brass Stereo", music},
        {"synth_bass_loop", music},    {"choir_chant", music},
        {"musique_generique", music},  {"string section pizz", music},
        {"ADR_line_04", speech},       {"VO narration 1", speech},
        {"walla_crowd", speech},       {"Sc12_Tk3", speech},
        {"DX_Lav_Sc12", speech},         {"announcer_welcome", speech},
        {"voix off", speech},
    });
}

// A word written without boundaries reads as the known words it splits into, whole; a word read whole
// elsewhere in the name outranks the parts of a compound.
TEST(NameEvidence, CompoundsOfKnownWords) {
    expectCategories({
        {"breakglass01", sfx},         {"BREAKWOOD", sfx},
        {"stormrain", sfx},            {"sawmill_00", sfx},
        {"concstep2", sfx},            {"grenadefire.ogg", sfx},
        {"stonecutter", sfx},          {"Stormwindrain", sfx},
        {"rain-windshield", sfx},      {"window-closing", sfx},
        {"iceblock_bump", sfx},        {"fan.wav", sfx},
        {"rainbow", unknown},          {"firewall", unknown}, // one part is no known word
        {"catwalk", unknown},          {"windshield", unknown}, // the parts disagree
        {"breaking_news", unknown},    {"vostorm", unknown}, // parts of two letters do not count
        {"breaker", unknown},
    });
}

TEST(NameEvidence, FragmentsAndEmptyNamesStayUnknown) {
    expectCategories({
        {"hippopotamus", unknown},     {"sharpening", unknown},
        {"Musket", unknown},           {"embassy", unknown},
        {"organic", unknown},          {"scoreboard", unknown},
        {"sparrow", unknown},          {"Scheme", unknown},
        {"hello_bg.ogg", unknown},     {"greeting_en_GB", unknown},
        {"bg", unknown},               {"fr", unknown},
        {"track07", unknown},          {"a_filled", unknown},
        {"music000", music},           {"BassGtr", music}, // a compound part counts
        {"hornet", unknown},           {"keys", unknown}, // words split between departments stay unknown
    });
}

} // namespace
} // namespace kadro
