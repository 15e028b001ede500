/*
 * Runs the validator's JSON calls on small AAF and compound files built in memory and saved to
 * disk, then on real sessions from a corpus compared with stored golden documents. The refusal
 * tests look at which error case comes back, and the others parse the returned text and inspect
 * its fields. The localization tests write translation tables into temporary resource folders and
 * check the lookups, including each fallback to the English text, which is itself the lookup key.
 */
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/RunToEnd.h"
#include "Morvane/Localization.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "Morvane/tests/SessionEngineTestFile.h"
#include "Morvane/tests/ValidatorTestFiles.h"
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_future.hpp>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace morvane {
namespace {

using namespace testing;
using namespace testing::engine;
namespace fs = std::filesystem;

// Gives the error case with which sessionJSON refuses the file; parseRefusal receives the path
// together with the call to make on it.
morvane::AAFParseError::Case errorOf(const fs::path& path) {
    return parseRefusal(path, [](const fs::path& file) { NativeAAFValidator().sessionJSON(file); });
}

TEST(FacadeTest, FilesThatAreNotAAF) {
    using Case = morvane::AAFParseError::Case;
    // A path that cannot be read as a file is reported like one that is too short, so a missing
    // file, a folder and 100 bytes of text share one case.
    EXPECT_EQ(errorOf("/nonexistent/file.aaf"), Case::truncated);
    EXPECT_EQ(errorOf(fs::path(::testing::TempDir())), Case::truncated); // a folder
    EXPECT_EQ(errorOf(savedFile("short.txt", Bytes(100, 'a'))), Case::truncated);
    Bytes wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // Padding to 4096 bytes takes the file past the length check that catches the 100-byte one, so
    // the refusal now depends on its content.
    wav.resize(4096, 0);
    EXPECT_EQ(errorOf(savedFile("given.wav", wav)), Case::notCFB);
    // A compound file whose objects hold no AAF header.
    const auto plain = savedFile("plain.doc", compoundImage({streamNode("WordDocument", Bytes(600, 1))}));
    EXPECT_EQ(errorOf(plain), Case::notCFB);
    EXPECT_THROW(NativeAAFValidator().tracksJSON(plain), morvane::AAFParseError);
}

TEST(FacadeTest, TracksJSON) {
    // Compared as text, which also pins the key order and the compact form without spaces.
    EXPECT_EQ(NativeAAFValidator().tracksJSON(savedAAF("notimeline.aaf", fileRoot({}))),
              R"({"track_count":0,"tracks":[]})");
    std::vector<TestObject> clips(5, sourceClip(std::nullopt));
    auto audio = slot(sequence(clips), 48000, 1, 3);
    audio.string(pid::mobSlotSlotName, "A1");
    const auto file = savedAAF("onetrack.aaf", fileRoot({composition({std::move(audio)})}));
    const auto got = Json::parse(NativeAAFValidator().tracksJSON(file));
    ASSERT_EQ(got["track_count"], 1);
    // The file has one track numbered 3, so the number is taken from the slot and not from the
    // track's position in the list.
    EXPECT_EQ(got["tracks"][0]["track_number"], 3);
    EXPECT_EQ(got["tracks"][0]["name"], "A1");
    EXPECT_EQ(got["tracks"][0]["type"], "audio");
    EXPECT_EQ(got["tracks"][0]["channel_count"], 1);
    const auto parsed = NativeAAFValidator::tracks(NativeAAFValidator::makeEngine(file));
    // Compares with the clips of the parsed model, so the JSON count must agree with what tracks()
    // returns for the same file.
    EXPECT_EQ(got["tracks"][0]["clip_count"], parsed.at(0).clips.size());
}

TEST(FacadeTest, SessionJSONWithoutTimelineAndOnAPool) {
    const auto file = savedAAF("empty session.aaf", fileRoot({}));
    asio::thread_pool pool(2);
    asio::io_context context;
    // This overload returns a coroutine that takes the pool's executor, and runToEnd drives it on
    // the local context until the text is there. The pool is declared first and so outlives the
    // work.
    const auto text =
        kadro::testing::runToEnd(context, NativeAAFValidator().sessionJSON(file, pool.get_executor()));
    const auto doc = Json::parse(text);
    EXPECT_EQ(doc["tracks"], Json::array());
    // Without a timeline to name the session, the name is the file name without its extension.
    EXPECT_EQ(doc["session_info"]["name"], "empty session");
    // Searches the raw text, because parsing would turn an escaped "\/" back into "/" and hide the
    // difference.
    EXPECT_NE(text.find(file.string()), std::string::npos); // "/" not escaped

    // The refusal reaches the caller through the coroutine with its type kept, as in the direct
    // call.
    EXPECT_THROW(kadro::testing::runToEnd(
                     context, NativeAAFValidator().sessionJSON("/nonexistent.aaf", pool.get_executor())),
                 morvane::AAFParseError);
}

// The document with what changes between runs and machines masked.
Json masked(Json doc, const fs::path& corpus) {
    doc["session_info"]["extraction_date"] = "<masked>";
    // Made relative to the corpus instead of masked, so the comparison still covers which file the
    // document names.
    doc["session_info"]["source_aaf"] = fs::relative(doc["session_info"]["source_aaf"].get<std::string>(), corpus).string();
    return doc;
}

// Goldens are rewritten, for review, when KADRO_UPDATE_GOLDEN is set.
TEST(FacadeCorpusTest, GoldenSessionDocuments) {
    KADRO_REQUIRE_CORPUS(corpus);
    const fs::path goldenDir = fs::path(kadro::testing::build::sourceDir) / "Morvane" / "tests" / "golden";
    // Only the presence of the variable counts; even an empty value switches to rewriting.
    const bool update = std::getenv("KADRO_UPDATE_GOLDEN") != nullptr;
    for (const char* name : {"MC_Markers.aaf", "DR_Markers.aaf", "PT_WAV_External.aaf", "MC_TC_29.97_DF.aaf", "PR_WAV_Internal.aaf"}) {
        const auto file = corpus / "aaf" / "libaaf" / "aaf" / name;
        const auto got = masked(Json::parse(NativeAAFValidator().sessionJSON(file)), corpus);
        const auto goldenPath = goldenDir / (std::string(name) + ".json");
        if (update) {
            std::ofstream(goldenPath) << got.dump(2) << "\n";
            // In update mode nothing is compared, so such a run says nothing about whether the
            // output changed.
            continue;
        }
        std::ifstream in(goldenPath);
        // A missing golden ends the test at once, while a mismatch below lets the remaining files
        // be compared.
        ASSERT_TRUE(in) << "missing golden " << goldenPath;
        // Both sides are parsed documents, so indentation and key order in the golden do not
        // matter.
        EXPECT_EQ(got, Json::parse(in)) << name;
    }
}

TEST(LocalizationTest, TranslationsAndFallbacks) {
    const auto dir = fs::path(::testing::TempDir()) / "resources";
    fs::create_directories(dir / "Morvane");
    std::ofstream(dir / "Morvane" / "de.json") << R"({"Hello": "Hallo", "Empty": ""})";
    std::ofstream(dir / "Morvane" / "fr.json") << "{not json";
    EXPECT_EQ(Localization(dir, "de").text("Hello"), "Hallo");
    // An empty translation counts as missing, so the key is shown instead of a blank text.
    EXPECT_EQ(Localization(dir, "de").text("Empty"), "Empty");
    EXPECT_EQ(Localization(dir, "de").text("Other"), "Other");
    // A table that is not valid JSON behaves like one that does not exist: the lookup returns the
    // key and does not throw.
    EXPECT_EQ(Localization(dir, "fr").text("Hello"), "Hello");
    EXPECT_EQ(Localization(dir, "it").text("Hello"), "Hello");
    EXPECT_EQ(Localization("/nonexistent", "de").text("Hello"), "Hello");
    EXPECT_EQ(localized("Hello"), "Hello");
    EXPECT_EQ(Localization::languageOf("de_DE.UTF-8"), "de");
    // The "C" locale names no language, and text that is not shaped like a locale gives none
    // either. The language picks the file name under Morvane/, so "../x" must not pass through as
    // one.
    EXPECT_EQ(Localization::languageOf("C.UTF-8"), "");
    EXPECT_EQ(Localization::languageOf("../x"), "");
}

TEST(LocalizationTest, ParseErrorMessagesAreLookedUp) {
    const auto dir = fs::path(::testing::TempDir()) / "parse-error-resources";
    fs::create_directories(dir / "Morvane");
    std::ofstream(dir / "Morvane" / "de.json") << R"({
        "It may be corrupted or truncated. Try re-exporting it from your editor, then drop it in again.": "Kaputt.",
        "Try exporting a standard AAF from your editor instead.": "Anders exportieren.",
        "Big-endian files.": "Big-Endian."})";
    const Localization german(dir, "de");
    EXPECT_EQ(userMessage(morvane::AAFParseError::truncated(), german), "Kaputt.");
    // The detail and the advice are looked up separately and joined with a space. A detail without
    // a translation therefore stays English beside the translated advice, as the next check shows.
    EXPECT_EQ(userMessage(morvane::AAFParseError::unsupported("Big-endian files."), german),
              "Big-Endian. Anders exportieren.");
    EXPECT_EQ(userMessage(morvane::AAFParseError::unsupported("Other."), german),
              "Other. Anders exportieren.");
    // Without a translation table the English text stands.
    EXPECT_EQ(userMessage(morvane::AAFParseError::unsupported("Other."), Localization(dir, "fr")),
              "Other. Try exporting a standard AAF from your editor instead.");
    // Leaving out the second argument must give the same text as passing the shared localization.
    EXPECT_EQ(userMessage(morvane::AAFParseError::notCFB()),
              userMessage(morvane::AAFParseError::notCFB(), Localization::shared()));
}

} // namespace
} // namespace morvane
