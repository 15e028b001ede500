// The recognition-kit bridge: request list, filtering of kit results, a missing knowledge base, and
// realistic track names against the daemon's knowledge base.
#include "KadroApp/Classification/NorviRenameKitRecognizer.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>
#include "KadroShared/Testing/BuildPaths.h"

namespace kadro {
namespace {

using Recognitions = std::unordered_map<std::string, NameRecognition>;

// Taken from the source directory that the build recorded, so RealisticTrackNames finds the
// knowledge base whatever folder the tests run from.
const std::filesystem::path daemonKnowledgeBase =
    std::filesystem::path(kadro::testing::build::sourceDir) / "NorviRenameKit/Resources/audio_post_kb.json";

norvi::rename::RenameResult kitResult(std::vector<std::string> categories, double confidence,
                                      bool uncertain = false) {
    norvi::rename::RenameResult r;
    r.categories = std::move(categories);
    r.confidence = confidence;
    r.isUncertain = uncertain;
    return r;
}

TEST(NameRecognizerBridge, RequestList) {
    using L = std::vector<std::string>;
    // Names made up only of spaces, tabs or line breaks are dropped and repeats collapse, so five
    // entries give one request.
    EXPECT_EQ(NorviRenameKitRecognizer::requestList({"VO 1", "VO 1", "  ", "", "\n\t"}), L{"VO 1"});
    // Names are compared exactly and passed on untrimmed: " Boom", "Boom" and "boom" stay three
    // requests, in order of first appearance, and the second " Boom" goes.
    EXPECT_EQ(NorviRenameKitRecognizer::requestList({" Boom", "Boom", "boom", " Boom"}),
              (L{" Boom", "Boom", "boom"}));
    EXPECT_TRUE(NorviRenameKitRecognizer::requestList({}).empty());
}

TEST(NameRecognizerBridge, KeepsConfidentCatalogueAnswersOnly) {
    const std::vector<std::string> list{"a", "b", "c", "d", "e", "f", "g", "h"};
    // Each result answers the name at its own index. "a" and "b" pass, 0.5 being the lowest
    // confidence accepted. "c" falls just short, "d" is marked uncertain despite its 0.9, "e"
    // names no catalogue subcategory, "f" has no category, and the leading space of "g" is not
    // trimmed away.
    const std::vector<norvi::rename::RenameResult> results{
        kitResult({"FX-FOLEY", "MX-INSTRUMENTAL"}, 0.7),
        kitResult({"dx-sync-dialogue"}, 0.5),
        kitResult({"dx-sync-dialogue"}, 0.49),
        kitResult({"fx-whooshes"}, 0.9, true),
        kitResult({"FOLEY"}, 0.99),
        kitResult({}, 0.99),
        kitResult({" fx-foley"}, 0.99),
    }; // one result short: "h" stays unrecognised
    // The first category alone decides, lowercased: "a" becomes fx-foley and its second category
    // is ignored. The clip category follows from the subcategory.
    const Recognitions expected{
        {"a", {ClipCategory::sfx, "fx-foley", 0.7}},
        {"b", {ClipCategory::speech, "dx-sync-dialogue", 0.5}},
    };
    EXPECT_EQ(NorviRenameKitRecognizer::recognitions(list, results), expected);
}

TEST(NameRecognizerBridge, MissingKnowledgeBaseRecognisesNothing) {
    testing::ScratchFolder folder;
    testing::LogCapture log;
    // The scratch folder is empty, so loading fails in the constructor. The log capture has to
    // exist before this line to hear it.
    NorviRenameKitRecognizer recognizer(folder.path() / "audio_post_kb.json");
    EXPECT_FALSE(recognizer.isAvailable());
    const auto lines = log.messages("Name recognition");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Name recognition unavailable, cannot load audio_post_kb.json: "))
        << lines[0];

    testing::TestLoop loop;
    EXPECT_TRUE(loop.await(recognizer.recognize({"DX BOOM 3", "Foley"})).empty());
    // Asking an unavailable recognizer adds no summary line, so the constructor's message stays
    // the only one.
    EXPECT_EQ(log.messages("Name recognition").size(), 1u);
}

TEST(NameRecognizerBridge, RefusedBytesRecogniseNothing) {
    testing::ScratchFolder folder;
    const auto file = folder.path() / "kb.json";
    // The temporary stream closes at the end of the statement, so the cut-off JSON is on disk
    // before the recognizer reads it.
    std::ofstream(file) << "{\"version\": ";
    testing::LogCapture log;
    NorviRenameKitRecognizer recognizer(file);
    EXPECT_FALSE(recognizer.isAvailable());
    EXPECT_EQ(log.messages("Name recognition unavailable, cannot load kb.json: ").size(), 1u);
}

TEST(NameRecognizerBridge, RealisticTrackNames) {
    NorviRenameKitRecognizer recognizer(daemonKnowledgeBase);
    ASSERT_TRUE(recognizer.isAvailable());
    struct Case {
        const char* name;
        const char* subcategory; // "" when not recognised
    };
    const std::vector<Case> cases{
        {"DX BOOM 3", "dx-sync-dialogue"},
        {"Dial_Lav_Sc12", "dx-sync-dialogue"},
        {"ADR Reel 2", "dx-studio-speech"},
        {"VO narration 1", "dx-studio-speech"},
        {"WALLA crowd", "dx-crowd-walla"},
        {"Singer live vocal", "dx-singing"},
        {"MX_Cue12_Str", "mx-instrumental"},
        {"Score Brass Stereo", "mx-instrumental"},
        {"FOLEY FTSTP L", "fx-foley"},
        {"AMB Forest", "fx-ambience"},
        {"whoosh 04", "fx-whooshes"},
        {"Impacts Hits", "fx-impacts"},
        {"Riser 02", "fx-risers"},
        {"Audio 12", ""},
        {"", ""},
    };
    std::vector<std::string> names;
    for (const auto& c : cases)
        names.push_back(c.name);
    testing::LogCapture log;
    testing::TestLoop loop;
    const auto out = loop.await(recognizer.recognize(names));
    std::size_t recognised = 0;
    for (const auto& c : cases) {
        auto at = out.find(c.name);
        // A name absent from the result reads as "", which is how the table marks an unrecognised
        // one.
        const std::string got = at == out.end() ? "" : at->second.subcategoryID;
        EXPECT_EQ(got, c.subcategory) << c.name;
        if (at != out.end()) {
            ++recognised;
            EXPECT_GE(at->second.confidence, 0.5) << c.name;
        }
    }
    // The table has 15 rows, but the empty name is never requested, hence 14. "Audio 12" counts as
    // requested and not as recognised, which gives 13/14 when each row matches.
    EXPECT_EQ(
        log.messages("Name recognition: "),
        std::vector<std::string>{"Name recognition: " + std::to_string(recognised) + "/14 names recognised"});
}

} // namespace
} // namespace kadro
