/*
 * Runs the whole classifier over realistic track names, once with its default knowledge base and
 * once with a second one loaded from a JSON file. Both tests hand a table to expectTable, which
 * classifies the names in one batch and compares category, first instrument and confidence row by
 * row.
 */
#include "NorviRenameKit/NorviClassifier.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace norvi::rename {
namespace {

// An empty category or instrument expects the classifier to find none; such rows also expect a
// confidence of 0.
struct Expected {
    const char* name;
    const char* category; // top category, empty for none
    const char* instrument;
    double confidence;
};

void expectTable(const NorviClassifier& classifier, const std::vector<Expected>& table) {
    std::vector<std::string> names;
    for (const auto& e : table) names.push_back(e.name);
    // Results are matched to rows by index, so this relies on the batch returning one result per
    // name in the same order.
    const auto results = classifier.classifyBatch(names, ProcessingLevel::rename);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& e = table[i];
        const auto& r = results[i];
        EXPECT_EQ(r.topCategory().value_or(""), e.category) << e.name;
        EXPECT_EQ(r.instruments.empty() ? "" : r.instruments.front(), std::string(e.instrument)) << e.name;
        // The tables give three decimals, and a deviation of up to 0.005 is accepted: 0.841 allows
        // 0.836 to 0.846. The actual value is printed to help when a row has to be adjusted.
        EXPECT_NEAR(r.confidence, e.confidence, 0.005) << e.name << " -> " << r.confidence;
    }
}

TEST(TrackNames, LibraryKnowledgeBase) {
    // Built without arguments, so it uses the default knowledge base, whose categories are plain
    // names such as DIALOGUE.
    const NorviClassifier classifier;
    expectTable(classifier, {
        {"DX BOOM 3", "DIALOGUE", "Boom", 0.841},
        {"Dial_Lav_Sc12", "DIALOGUE", "Lavalier", 0.792},
        {"ADR Reel 2", "DIALOGUE", "ADR", 0.855},
        {"WALLA crowd", "DIALOGUE", "DIALOGUE", 0.82},
        {"MX_Cue12_Str", "MUSIC", "MUSIC", 0.82},
        {"Score Brass Stereo", "MUSIC", "Brass", 0.889},
        {"PERC Congas", "DRUMS", "DRUMS", 0.82},
        {"FOLEY FTSTP L", "FOLEY", "Footsteps", 0.836},
        {"BG EXT Traffic", "BACKGROUNDS", "BACKGROUNDS", 0.82},
        {"SFX Car Pass By", "EFFECTS", "EFFECTS", 0.82},
        {"1K TONE", "OTHERS", "Tone", 0.976},
        {"Audio 12", "", "", 0},
    });
}

TEST(TrackNames, DaemonKnowledgeBaseSpeaksCatalogueIds) {
    // The second knowledge base is looked up beside the default resource, so both files have to
    // stay in the same folder.
    const auto folder = KnowledgeBase::locateResource()->parent_path();
    std::ifstream in(folder / "audio_post_kb.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Same classifier, other data: "DX BOOM 3" keeps its instrument and confidence from the first
    // table, and only the category changes to an id.
    const NorviClassifier classifier(KnowledgeBase::fromData(text.str()));
    expectTable(classifier, {
        {"DX BOOM 3", "DX-SYNC-DIALOGUE", "Boom", 0.841},
        {"VO narration 1", "DX-STUDIO-SPEECH", "DX-STUDIO-SPEECH", 0.82},
        {"FOLEY FTSTP L", "FX-FOLEY", "Footsteps", 0.836},
        {"AMB Forest", "FX-AMBIENCE", "FX-AMBIENCE", 0.698},
        {"whoosh 04", "FX-WHOOSHES", "Whoosh", 0.93},
        {"Door_Slam_03", "FX-HARD-EFFECTS", "Doors", 0.875}, // the source named beside an action decides
        {"AMB City Traffic", "FX-AMBIENCE", "Exterior", 0.873},
        {"hippopotamus", "", "", 0},                         // whole words only
    });
}

} // namespace
} // namespace norvi::rename
