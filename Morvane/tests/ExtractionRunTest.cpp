/*
 * Checks a whole extraction run, from preparing the output folder to the returned JSON document
 * and the session file on disk. Some tests call single steps of ExtractionRun; the others go
 * through NativeAAFValidator, then open the files that the document names and compare their
 * samples with the offsets recorded for them. A run reads its AAF before it touches the output
 * folder, and it replaces a folder only if that is absent, empty or its own.
 */
#include "Morvane/Extraction/ExtractionRun.h"
#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "KadroShared/Testing/Corpus.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/tests/DocumentText.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "Morvane/tests/ExtractionTestAudio.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_future.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace fs = std::filesystem;
using morvane::AAFParseError;
using morvane::ExtractionRun;
using morvane::NativeAAFValidator;
using Json = nlohmann::json;
using namespace morvane::testing;

namespace {

// Waits for the run to end, so the files can be read as soon as this returns; errors of the run
// reach the caller as exceptions.
std::string extract(const fs::path& aaf, const fs::path& to, bool trim) {
    return awaitResult(NativeAAFValidator().extract(aaf, to, trim, ffmpegTool, ffprobeTool));
}

// Clips come out in track order, then clip order, so the same index means the same clip in two
// documents made from one AAF.
std::vector<Json> audioClips(const Json& document) {
    std::vector<Json> clips;
    for (const auto& track : document.at("tracks"))
        for (const auto& clip : track.at("clips"))
            clips.push_back(clip);
    return clips;
}

// A file that cannot be opened reads as empty text, so tests check for existence separately.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An empty error code means that the folder was accepted. Only filesystem errors are turned into
// codes; any other exception goes on to the test.
std::error_code refusal(const fs::path& folder) {
    try {
        ExtractionRun::prepareOutputFolder(folder);
    } catch (const fs::filesystem_error& error) {
        return error.code();
    }
    return {};
}

} // namespace

TEST(ExtractionRun, TheOutputFolderIsReplacedOnlyWhenItIsOurs) {
    ScratchDir dir("run-folder");
    // Comparing error codes covers the category as well as the number, so a refusal must carry the
    // generic one.
    const auto refused = std::make_error_code(std::errc::directory_not_empty);

    // The parent "new" is missing too, so the whole path has to be created.
    const auto absent = dir.path / "new" / "out";
    EXPECT_EQ(refusal(absent), std::error_code());
    EXPECT_TRUE(fs::is_directory(absent));

    const auto empty = dir.path / "empty";
    fs::create_directory(empty);
    EXPECT_EQ(refusal(empty), std::error_code());
    EXPECT_TRUE(fs::is_directory(empty));

    const auto foreign = dir.path / "foreign";
    fs::create_directories(foreign / "sub");
    writeBytes(foreign / "keep.txt", {'k'});
    writeBytes(dir.path / "file", {'f'});
    // A refusal must come before anything is deleted, hence the checks below that the contents are
    // still there.
    EXPECT_EQ(refusal(foreign), refused);
    EXPECT_EQ(refusal(dir.path / "file"), refused);
    EXPECT_TRUE(fs::exists(foreign / "keep.txt"));
    EXPECT_TRUE(fs::exists(foreign / "sub"));
    EXPECT_TRUE(fs::is_regular_file(dir.path / "file"));

    // A job folder under the import root is emptied in place and keeps its private mode; a link
    // inside it that leads to a foreign folder is not ours.
    const auto job = kadro::ImportTempFiles::directory();
    fs::create_directories(job / "old" / "deep");
    writeBytes(job / "old.wav", {'o'});
    fs::create_directory_symlink(foreign, job / "link");
    // Has to be tested before the job folder is emptied, since that removes the link.
    EXPECT_EQ(refusal(job / "link"), refused);
    EXPECT_TRUE(fs::exists(foreign / "keep.txt"));
    EXPECT_EQ(refusal(job), std::error_code());
    EXPECT_TRUE(fs::is_empty(job));
    // The mode tells a folder emptied in place from one deleted and made again with default
    // permissions.
    struct stat st {};
    ASSERT_EQ(::stat(job.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Emptying the job folder removes the link itself and must not follow it.
    EXPECT_TRUE(fs::exists(foreign / "keep.txt"));
    // The job folder is under the import root and not under dir, so the test removes it itself.
    fs::remove_all(job);
}

// Audio clips only; a cut file stands in for its clip's essence.
TEST(ExtractionRun, WarningsCountClipsWithoutAnExistingFile) {
    ScratchDir dir("run-warnings");
    writeBytes(dir.path / "a.wav", {'a'});
    writeBytes(dir.path / "a_t1c0.wav", {'a'});
    const auto clipOf = [](const char* mob) {
        morvane::AAFClipParser::Clip clip;
        clip.mobID = mob;
        return clip;
    };
    // Track 0 is video and does not count, which leaves 3 + 3 = 6 clips. Missing are "gone" twice,
    // once per clip, and "none", which has no entry. "folder" counts as present because its path
    // exists.
    std::vector<morvane::AAFClipParser::Track> tracks(3);
    tracks[0].isVideo = true;
    tracks[0].clips = {clipOf("a")};
    tracks[1].clips = {clipOf("a"), clipOf("gone"), clipOf("none")};
    tracks[2].clips = {clipOf("gone"), clipOf("a"), clipOf("folder")};
    morvane::EssenceContext context;
    context.essenceMap = {{"a", dir.path / "a.wav"}, {"gone", dir.path / "gone.wav"}, {"folder", dir.path}};
    EXPECT_EQ(ExtractionRun::extractionWarnings(tracks, context),
              (Json{{"total_clips", 6}, {"clips_without_essence", 3}}));
    // The keys number audio tracks only, from 0. So {1, 0} is the first clip of tracks[2], a
    // "gone" clip whose cut file exists, and the count falls from 3 to 2. The key {0, 1} is the
    // "gone" clip of tracks[1]; its cut file does not exist, so it is still missing.
    context.cutFiles = {{{1, 0}, dir.path / "a_t1c0.wav"}, {{0, 1}, dir.path / "gone_t0c1.wav"}};
    EXPECT_EQ(ExtractionRun::extractionWarnings(tracks, context),
              (Json{{"total_clips", 6}, {"clips_without_essence", 2}}));
    // Without tracks the count is zero, whatever the context still holds.
    EXPECT_EQ(ExtractionRun::extractionWarnings({}, context),
              (Json{{"total_clips", 0}, {"clips_without_essence", 0}}));
}

TEST(ExtractionRun, SessionFileEscapesSlashesAndReadsBackTheSame) {
    const Json document = {{"path", "/out/a_t0c0.wav"}, {"b", {{"z", 1}, {"a", "x/y"}}}};
    const auto text = ExtractionRun::sessionFileText(morvane::testing::dumpedText(document));
    EXPECT_NE(text.find(R"("\/out\/a_t0c0.wav")"), std::string::npos);
    // "z" was put in first, so this shows that keys are written in sorted order.
    EXPECT_LT(text.find("\"a\""), text.find("\"z\""));
    // JSON reads an escaped slash as a plain one, so the escaping must not change the content.
    EXPECT_EQ(Json::parse(text), document);
}

// Linked media written index-coded beside the AAF, where its locator's file name is looked for, at
// the session's rate or twice it: every clip's recorded offset must land on its source position in
// the file it names.
void checkOffsetsMatchFiles(const fs::path& corpus, std::int64_t fileRate, bool trim) {
    SCOPED_TRACE(std::to_string(fileRate) + (trim ? " trimmed" : " whole"));
    ScratchDir dir("run-offsets");
    fs::copy_file(corpus / "aaf/libaaf/aaf/PT_WAV_External.aaf", dir.path / "linked.aaf");
    // Three seconds of audio, so the count follows the rate: 132300 samples at 44100.
    writeBytes(dir.path / "1000hz-18dbs16b44.1k.wav",
               riff({{"fmt ", fmtBody(1, 1, std::uint32_t(fileRate), 24)},
                     {"data", indexCodedPCM(0, 3 * fileRate)}}));

    const auto out = dir.path / "out";
    const auto document = Json::parse(extract(dir.path / "linked.aaf", out, trim));
    const auto sessionRate = document["session_info"]["sample_rate"].get<std::int64_t>();
    // The document counts in session samples, the file in its own. At twice the session rate the
    // scale is 2, and a recorded offset of 1000 means sample 2000 of the file.
    const double scale = double(fileRate) / double(sessionRate);
    const auto clips = audioClips(document);
    ASSERT_FALSE(clips.empty());
    ASSERT_EQ(document["extraction_warnings"]["clips_without_essence"], 0);
    for (const auto& clip : clips) {
        const auto values = readIndexCoded(clip["extracted_essence_path"].get<std::string>());
        const auto offset = clip["pro_tools_import"]["source_offset_samples"].get<std::int64_t>();
        const auto sourceIn = clip["source_in_point"].get<std::int64_t>();
        // At a source position of 0, a wrong offset of 0 would go unnoticed.
        ASSERT_GT(sourceIn, 0); // the clip starts inside its source
        const auto at = std::size_t(std::llround(double(offset) * scale));
        ASSERT_LT(at, values.size());
        // A sample's value is its position in the original file and survives cutting. In a cut
        // file the offset is small, yet the value found there must still be the clip's original
        // position.
        EXPECT_EQ(values[at], std::llround(double(sourceIn) * scale));
        EXPECT_EQ(clip["is_trimmed"], trim);
        if (trim) {
            // A trimmed file holds the clip and nothing more, so its length is the clip's duration
            // at the file's rate.
            EXPECT_EQ(std::int64_t(values.size()),
                      std::llround(double(clip["duration_samples"].get<std::int64_t>()) * scale));
        }
    }
    EXPECT_EQ(fs::exists(out / "session_data.json"), trim);
    EXPECT_EQ(document["session_info"]["trimmed_audio_files"], trim);
}

TEST(ExtractionRun, OffsetsInTheDocumentMatchTheFilesTheyName) {
    REQUIRE_FFMPEG();
    KADRO_REQUIRE_CORPUS(corpus);
    checkOffsetsMatchFiles(corpus, 44100, false);
    checkOffsetsMatchFiles(corpus, 44100, true);
    // The doubled rate tells session samples from file samples; at equal rates a mix-up would not
    // show.
    checkOffsetsMatchFiles(corpus, 88200, true);
}

// Corpus files that embed their audio: every clip names a written file, and with trimming each
// cut file holds exactly its range of the untrimmed essence.
TEST(ExtractionRun, FacadeExtractsEmbeddedCorpusAudio) {
    REQUIRE_FFMPEG();
    KADRO_REQUIRE_CORPUS(corpus);
    for (const char* name : {"PR_WAV_Internal.aaf", "PT_PCM_Internal.aaf", "PR_AIFF_Internal.aaf"}) {
        SCOPED_TRACE(name);
        ScratchDir dir("run-embedded");
        const auto aaf = corpus / "aaf/libaaf/aaf" / name;
        // Both runs need their own folder, because the files of the first are compared with those
        // of the second.
        const auto wholeText = extract(aaf, dir.path / "whole", false);
        const auto trimmedText = extract(aaf, dir.path / "trimmed", true);
        const auto whole = Json::parse(wholeText), trimmed = Json::parse(trimmedText);

        EXPECT_FALSE(fs::exists(dir.path / "whole/session_data.json"));
        EXPECT_EQ(whole["session_info"]["trimmed_audio_files"], false);
        for (const auto* document : {&whole, &trimmed}) {
            EXPECT_GT((*document)["extraction_warnings"]["total_clips"], 0);
            EXPECT_EQ((*document)["extraction_warnings"]["clips_without_essence"], 0);
        }
        // Slashes are escaped only in the session file, not in the returned text.
        EXPECT_EQ(wholeText.find("\\/"), std::string::npos);
        EXPECT_EQ(trimmedText.find("\\/"), std::string::npos);

        const auto wholeClips = audioClips(whole), trimmedClips = audioClips(trimmed);
        // The loop uses one index for both lists, so they must be equally long.
        ASSERT_EQ(wholeClips.size(), trimmedClips.size());
        bool anyTrimmed = false;
        for (std::size_t i = 0; i < wholeClips.size(); ++i) {
            const fs::path source = wholeClips[i]["extracted_essence_path"].get<std::string>();
            const fs::path cut = trimmedClips[i]["extracted_essence_path"].get<std::string>();
            EXPECT_EQ(source.parent_path(), dir.path / "whole");
            EXPECT_EQ(source.extension(), ".wav");
            EXPECT_TRUE(fs::is_regular_file(source));
            // A clip that was not cut has no range to compare.
            if (!trimmedClips[i]["is_trimmed"].get<bool>()) continue;
            anyTrimmed = true;
            EXPECT_EQ(cut.parent_path(), dir.path / "trimmed");
            EXPECT_EQ(trimmedClips[i]["pro_tools_import"]["source_offset_samples"], 0);
            if (readText(source).rfind("RIFF", 0) != 0)
                continue; // an AIFF stream: compared by ffmpeg elsewhere
            const morvane::WAVSampleReader full(source), part(cut);
            // The offset in the whole file says where the cut began: with offset 500 and a cut of
            // 200 frames, frames 500 to 699 must be equal.
            const auto offset = wholeClips[i]["pro_tools_import"]["source_offset_samples"].get<std::uint64_t>();
            ASSERT_EQ(part.channels, full.channels);
            ASSERT_LE(offset + part.frameCount(), full.frameCount());
            EXPECT_EQ(part.readAll(), full.read(offset, part.frameCount()));
        }
        const auto sessionFile = dir.path / "trimmed/session_data.json";
        // The session file is written only if at least one clip was cut.
        ASSERT_EQ(fs::exists(sessionFile), anyTrimmed);
        if (!anyTrimmed) continue;
        const auto text = readText(sessionFile);
        EXPECT_NE(text.find("\\/"), std::string::npos);
        auto expected = trimmed;
        // The warnings are part of the returned document but not of the session file; the rest
        // must be the same.
        expected.erase("extraction_warnings");
        EXPECT_EQ(Json::parse(text), expected);
    }
}

TEST(ExtractionRun, FacadeTouchesNothingItDoesNotOwn) {
    KADRO_REQUIRE_CORPUS(corpus);
    ScratchDir dir("run-refuse");
    const auto aaf = corpus / "aaf/libaaf/aaf/PR_WAV_Internal.aaf";
    writeBytes(dir.path / "mine.txt", {'m'});
    EXPECT_THROW(extract(aaf, dir.path, true), fs::filesystem_error);
    EXPECT_TRUE(fs::exists(dir.path / "mine.txt"));
    // Exactly one entry shows that the refused run added nothing. The next step writes into this
    // folder, so the count has to come first.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);

    // The AAF cannot be parsed, and the output folder must not have been created by then.
    writeBytes(dir.path / "bad.aaf", {'n', 'o', 't'});
    EXPECT_THROW(extract(dir.path / "bad.aaf", dir.path / "out", true), morvane::AAFParseError);
    EXPECT_FALSE(fs::exists(dir.path / "out"));
}

TEST(ExtractionRun, AwaitableFormsRunOnThePool) {
    REQUIRE_FFMPEG();
    KADRO_REQUIRE_CORPUS(corpus);
    ScratchDir dir("run-pool");
    const auto aaf = corpus / "aaf/libaaf/aaf/PR_WAV_Internal.aaf";
    writeBytes(dir.path / "earlier.txt", {'e'});
    asio::thread_pool pool(2);
    asio::io_context context;
    const NativeAAFValidator facade;
    auto document = asio::co_spawn(
        context,
        facade.extract(aaf, dir.path / "out", false, ffmpegTool, ffprobeTool, {}, pool.get_executor()),
        asio::use_future);
    // Writes into a folder that already holds a file, which extract would refuse. The other run's
    // output folder lies inside it, and the two work side by side.
    auto embedded = asio::co_spawn(
        context,
        facade.extractEmbeddedEssence(aaf, dir.path, ffmpegTool, ffprobeTool, {}, pool.get_executor()),
        asio::use_future);
    // Both runs are queued before this call, because run returns once no work is left. The futures
    // are read afterwards and would rethrow an error of their run.
    context.run();
    EXPECT_GT(Json::parse(document.get())["extraction_warnings"]["total_clips"], 0);
    const auto files = embedded.get();
    ASSERT_FALSE(files.empty());
    for (const auto& [mob, file] : files)
        EXPECT_TRUE(fs::is_regular_file(file)) << mob;
    EXPECT_TRUE(fs::exists(dir.path / "earlier.txt")); // the embedded-only form clears nothing
}
