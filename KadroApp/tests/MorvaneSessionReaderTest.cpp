// The daemon's AAF reader on corpus files: payloads, extraction into import folders, the file check,
// and the two reading errors with their log lines.
#include "KadroApp/AAF/MorvaneSessionReader.h"
#include "KadroApp/AAF/ExtractionFolders.h"
#include "KadroApp/KadroAppFixtures/LinkedClipScenarios.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/RequiredTool.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/Validator/NativeAAFValidator.h"

#include <gmock/gmock.h>

#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>

namespace kadro::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Fixture for tests that touch no special disk. The members build on one another in declaration
// order: the scratch folder comes first, then the override that puts the temporary folder inside
// it, so the import root of one test starts out absent and its entries can be counted exactly.
// They are torn down in reverse, so the override ends before the folder beneath it goes.
class SessionReader : public ::testing::Test {
protected:
    // Runs the operation to its end on the test loop and hands back a copy of the reading error,
    // since the caught object does not outlive the handler. T is deduced from the awaitable, so
    // session, extractSession and check can all go through here. An exception of another type is
    // not caught and fails the test by itself.
    template <class T> AAFSessionReadingError readingError(asio::awaitable<T> op) {
        try {
            loop.await(std::move(op));
        } catch (const AAFSessionReadingError& e) {
            return e;
        }
        ADD_FAILURE() << "expected an AAFSessionReadingError";
        return AAFSessionReadingError::unexpectedExport("");
    }

    ScratchFolder scratch;
    ScopedPlatformFolders folders{{.temporary = scratch / "tmp"}};
    TestLoop loop;
    LogCapture log;
    MorvaneSessionReader reader{BundledTools{}};
};

TEST_F(SessionReader, SessionOfACorpusAAFIsTheLibrarysExport) {
    KADRO_REQUIRE_CORPUS(corpus);
    const fs::path aaf = corpus / "aaf/libaaf/aaf/DR_Mono_Clip_Positioning.aaf";
    const auto payload = loop.await(reader.session(aaf));
    // Both sides pass through the same decoding, so a difference can come only from what the
    // reader does between the validator's text and the payload.
    EXPECT_EQ(payload, decode<morvane::AAFSessionPayload>(
                           parseJsonText(morvane::NativeAAFValidator().sessionJSON(aaf))));
    // Two payloads that are equally empty would also compare equal; this rules that out.
    EXPECT_FALSE(payload.tracks.empty());
    EXPECT_FALSE(fs::exists(ImportTempFiles::root())) << "reading a session extracts nothing";
}

TEST_F(SessionReader, NotACompoundFileIsUnreadableWithOneLogLine) {
    const fs::path text = scratch / "notes.aaf";
    // The file exists and can be opened but its content does not parse. That gives unreadableFile,
    // while a path that is missing gives unreadablePath in the extraction and check tests below.
    ScratchFolder::write(text, "just some text, not a compound file");
    const auto error = readingError(reader.session(text));
    EXPECT_EQ(error.kind(), AAFSessionReadingError::Case::unreadableFile);
    // An ASSERT, because the lines below dereference parseError().
    ASSERT_TRUE(error.parseError());
    // ElementsAre with one element asks for exactly one line, so logging the same failure twice
    // breaks the test. The line carries the file's name without its folder.
    EXPECT_THAT(log.messages("", "aaf"),
                ElementsAre("Cannot read notes.aaf: " + error.parseError()->technicalDetail()));
    EXPECT_THAT(error.parseError()->technicalDetail(), StartsWith("AafParseError: "));
}

TEST_F(SessionReader, ExportWithoutVideoTracksIsUnexpected) {
    KADRO_REQUIRE_CORPUS(corpus);
    const fs::path aaf = corpus / "aaf/libaaf/aaf/DR_Mono_Clip_Positioning.aaf";
    Json document = parseJsonText(morvane::NativeAAFValidator().sessionJSON(aaf));
    // The document is a real export with one key taken out, so the missing key is the one thing
    // that can make the decoding fail.
    document.erase("video_tracks");
    // decodePayload is called directly and gives no awaitable, so readingError cannot be used and
    // the error is caught by hand.
    try {
        MorvaneSessionReader::decodePayload(jsonText(document), aaf);
        // FAIL returns from the test, so a decoding that wrongly succeeds cannot end as a pass
        // with the handler's expectations skipped.
        FAIL() << "decoded without video_tracks";
    } catch (const AAFSessionReadingError& e) {
        EXPECT_EQ(e.kind(), AAFSessionReadingError::Case::unexpectedExport);
        EXPECT_THAT(e.detail(), HasSubstr("video_tracks"));
        EXPECT_THAT(log.messages("", "aaf"),
                    ElementsAre("Unexpected Morvane export for DR_Mono_Clip_Positioning.aaf: " + e.detail()));
    }
}

TEST_F(SessionReader, ExtractionGoesIntoANewImportFolderAndCountsClips) {
    KADRO_REQUIRE_CORPUS(corpus);
    KADRO_REQUIRE_TOOLS("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    struct Case {
        const char* file;
        // A null pointer means that the numbers are left open but at least one clip must have got
        // a file.
        const char* counts; // "<with a file>/<all>"
    };
    // Three outcomes: a file whose clips yield audio, one with clips but no file for them ("0/"
    // leaves the total open), and one without clips, where the line must begin "Extracted 0/0
    // clips of DR_Empty.aaf into ".
    for (const Case c : {Case{"PR_WAV_Internal.aaf", nullptr}, Case{"DR_MP3_External.aaf", "0/"},
                         Case{"DR_Empty.aaf", "0/0"}}) {
        SCOPED_TRACE(c.file);
        const auto payload = loop.await(reader.extractSession(corpus / "aaf/libaaf/aaf" / c.file));
        std::size_t all = 0, extracted = 0;
        for (const auto& t : payload.tracks)
            for (const auto& clip : t.clips) {
                ++all;
                // A clip without a path still counts towards the total, which is the second number
                // in the log line.
                if (!clip.extractedEssencePath) continue;
                ++extracted;
                // Extracted files lie two levels down, as root/job/file, so two steps up must give
                // the import root. The root is made canonical because a temporary path that runs
                // through a symbolic link would otherwise differ as text.
                EXPECT_EQ(fs::path(*clip.extractedEssencePath).parent_path().parent_path(),
                          fs::canonical(ImportTempFiles::root()));
                EXPECT_TRUE(fs::exists(*clip.extractedEssencePath));
            }
        // The log gathers lines over the whole loop, so by the third case there are several that
        // begin this way; the last belongs to the current file.
        const auto line = log.messages("Extracted ", "aaf").back();
        // Both numbers are counted again from the payload, which ties the log line to what the
        // caller really receives.
        EXPECT_THAT(line, StartsWith("Extracted " + std::to_string(extracted) + "/" + std::to_string(all) +
                                     " clips of " + c.file + " into "));
        if (c.counts)
            EXPECT_THAT(line, StartsWith(std::string("Extracted ") + c.counts));
        else
            EXPECT_GT(extracted, 0u);
    }
    // The extraction with audio keeps its folder for the panel; the two that extracted nothing leave none.
    const auto kept = ExtractionFolders::shared().kept();
    // An ASSERT, because kept.front() is read below.
    ASSERT_EQ(kept.size(), 1u);
    // This counts what is on disk and not what the registry knows, so a folder left by one of the
    // two empty extractions would show up here even if it was never registered.
    EXPECT_EQ(std::distance(fs::directory_iterator(ImportTempFiles::root()), fs::directory_iterator()), 1);
    // The shared registry outlives this test. Emptying it checks the removal and also keeps this
    // folder out of the tests that expect kept() to be empty.
    EXPECT_EQ(ExtractionFolders::shared().removeAll(), 1u);
    EXPECT_FALSE(fs::exists(kept.front()));
}

TEST_F(SessionReader, ARefusedExtractionLeavesNoFolder) {
    // The missing file has to come first: it is refused before the import root is made, and the
    // next line could not show that once the second extraction has created the root.
    EXPECT_EQ(readingError(reader.extractSession(scratch / "missing.aaf")).kind(),
              AAFSessionReadingError::Case::unreadablePath);
    EXPECT_FALSE(fs::exists(ImportTempFiles::root()));
    ScratchFolder::write(scratch / "notes.aaf", "just some text, not a compound file");
    EXPECT_EQ(readingError(reader.extractSession(scratch / "notes.aaf")).kind(),
              AAFSessionReadingError::Case::unreadableFile);
    // Here the root was made and stays; what must be gone is the job folder inside it. is_empty
    // throws on a path that does not exist, so the line also shows that the root is there.
    EXPECT_TRUE(fs::is_empty(ImportTempFiles::root()));
    EXPECT_TRUE(ExtractionFolders::shared().kept().empty());
}

// Past the cap the oldest folders kept go, never the newest; a folder the registry did not make stays.
TEST_F(SessionReader, ExtractionFoldersAreCappedAndRemovedOnlyWhenOurs) {
    // The cap is in bytes. With 600 bytes a folder, the first fits; the second brings the sum to
    // 1200, so the first goes; the third brings it to 1200 again, so the second goes and 600 bytes
    // remain.
    ExtractionFolders folders(1000);
    std::vector<fs::path> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(ImportTempFiles::directory());
        // Written before keep, so that the folder already has its 600 bytes when the registry
        // weighs it against the cap.
        ScratchFolder::write(made.back() / "clip.wav", std::string(600, 'a'));
        folders.keep(made.back());
    }
    EXPECT_THAT(folders.kept(), ElementsAre(made[2]));
    EXPECT_FALSE(fs::exists(made[0]));
    EXPECT_FALSE(fs::exists(made[1]));
    // Lies inside the import root but is never handed to keep, so its place alone must not get it
    // removed.
    const fs::path foreign = ImportTempFiles::root() / "not-ours";
    ScratchFolder::write(foreign / "keep.wav", "x");
    // This folder does not exist yet and so adds no bytes. Written first, its 2000 bytes could
    // have pushed made[2] out over the cap before removeAll is reached.
    folders.keep(scratch / "outside");
    ScratchFolder::write(scratch / "outside" / "keep.wav", std::string(2000, 'b'));
    // Two entries are dropped from the registry, made[2] and the outside folder, although the
    // files of the second stay where they are.
    EXPECT_EQ(folders.removeAll(), 2u);
    EXPECT_FALSE(fs::exists(made[2]));
    EXPECT_TRUE(fs::exists(foreign / "keep.wav"));
    EXPECT_TRUE(fs::exists(scratch / "outside" / "keep.wav")) << "nothing outside the import folder goes";
}

// A kept folder goes once every panel holding it lets it go; a release names any path inside the folder,
// and one from a panel that does not hold it, or of a folder named alike, changes nothing.
TEST_F(SessionReader, AKeptFolderGoesOnceEveryHolderLetsItGo) {
    ExtractionFolders folders;
    const fs::path shared = ImportTempFiles::directory();
    const fs::path own = ImportTempFiles::directory();
    // Its name is the shared folder's with "-b" added. A registry that compared paths as plain
    // text beginnings would take a file in here for one in the shared folder.
    const fs::path alike = fs::path(shared.string() + "-b");
    for (const fs::path& folder : {shared, own, alike}) {
        ScratchFolder::write(folder / "clip.wav", "x");
        folders.keep(folder);
    }
    // After these calls the shared folder is held by 1 and 2, the own folder by 1, and the third
    // by nobody. hold takes the folder itself or a path inside it, and answers whether a kept
    // folder was found.
    EXPECT_TRUE(folders.hold(shared / "clip.wav", 1));
    EXPECT_TRUE(folders.hold(shared, 2));
    EXPECT_TRUE(folders.hold(own / "clip.wav", 1));
    EXPECT_FALSE(folders.hold(scratch / "elsewhere.wav", 1));

    // Neither path may have an effect: panel 2 does not hold the own folder, and the shared path
    // with a bare "-" is the beginning of the third folder's name but names no kept folder.
    EXPECT_EQ(folders.release(2, {own / "clip.wav", shared.string() + "-"}), 0u) << "not held by 2";
    // Panel 1 lets go of two folders but the count is of those removed: the own folder had no
    // other holder, the shared one still has panel 2. The trailing slash must not keep a folder
    // from being recognised.
    EXPECT_EQ(folders.release(1, {shared / "clip.wav", own.string() + "/"}), 1u);
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(shared / "clip.wav")) << "2 still holds it";
    // Panel 2 was the last holder, so the shared folder goes now. That its hold is still there
    // also shows that the release above, which named other paths, left it alone.
    EXPECT_EQ(folders.releaseAll(2), 1u);
    EXPECT_FALSE(fs::exists(shared));
    EXPECT_THAT(folders.kept(), ElementsAre(alike)) << "held by nobody: it waits for the cap or the exit";
    EXPECT_EQ(folders.removeAll(), 1u);
}

// The refusal names the folder and says what is wrong with it, in the user's words, before reading.
TEST_F(SessionReader, UnusableImportFolderFailsBeforeReadingNamingTheFolder) {
    fs::create_directories(scratch / "tmp");
    ::chmod((scratch / "tmp").c_str(), 0700);
    // Spelled out here and not taken from ImportTempFiles, so the path that users see in the
    // message is pinned by this test.
    const fs::path common = scratch / "tmp" / "Kadro-ImportTemp";
    ScratchFolder::write(common, "a file where the folder should be");
    // The content is no AAF, so a reader that opened it first would report unreadableFile. Getting
    // the folder's error instead proves the order of the two steps.
    ScratchFolder::write(scratch / "never-read.aaf", "not read");
    const auto notAFolder = readingError(reader.extractSession(scratch / "never-read.aaf"));
    EXPECT_EQ(notAFolder.kind(), AAFSessionReadingError::Case::extractionFolderUnusable);
    EXPECT_EQ(notAFolder.userMessage(), "The audio cannot be extracted: the temporary folder \"" + common.string() +
                                            "\" is not a folder.");
    // A file that fails to parse leaves a log line, so an empty log is a second sign that the AAF
    // was not read.
    EXPECT_TRUE(log.messages("", "aaf").empty());

    // A folder on a read-only disk (root writes anywhere else).
    fs::remove(common);
    fs::create_directory(common);
    // Permission bits do not stop root from writing, so mode 0500 would let the extraction
    // through. For root a read-only mount takes its place.
    if (::geteuid() == 0) {
        // Root inside a container may lack the right to mount, which says nothing about the
        // reader, so the test is skipped.
        if (::mount("tmpfs", common.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a read-only folder here";
    } else {
        ::chmod(common.c_str(), 0500);
    }
    const auto readOnly = readingError(reader.extractSession(scratch / "never-read.aaf"));
    // Unmounted before the result is compared, because a folder that is still a mount point cannot
    // be deleted with the scratch folder.
    if (::geteuid() == 0) ::umount(common.c_str());
    // The two ways of blocking the folder fail with different system errors, and the message tells
    // them apart.
    const std::string why = ::geteuid() == 0 ? "is on a disk that is read-only" : "cannot be written to";
    EXPECT_EQ(readOnly.userMessage(),
              "The audio cannot be extracted: the temporary folder \"" + common.string() + "\" " + why + ".");
}

TEST_F(SessionReader, CheckPassesTheResultThroughAndMapsParseErrors) {
    KADRO_REQUIRE_CORPUS(corpus);
    const fs::path aaf = corpus / "aaf/libaaf/aaf/DR_Mono_Clip_Positioning.aaf";
    const auto result = loop.await(reader.check(aaf));
    // Just the presence of a summary is asked for; its wording is the validator's business.
    EXPECT_FALSE(result.summary.empty());

    // A path that is not there is an error of the call, unlike a damaged file, for which the
    // caller gets a result below.
    const auto error = readingError(reader.check(scratch / "absent.aaf"));
    EXPECT_EQ(error.kind(), AAFSessionReadingError::Case::unreadablePath);
    EXPECT_EQ(error.userMessage(), "The file \"" + (scratch / "absent.aaf").string() + "\" does not exist.");

    // A damaged AAF is the check's verdict, not an error.
    ScratchFolder::write(scratch / "cut.aaf", ScratchFolder::contents(aaf).substr(0, 5000));
    // Awaited directly and not through readingError: if the check threw for the truncated file,
    // the exception would fail the test.
    const auto damaged = loop.await(reader.check(scratch / "cut.aaf"));
    EXPECT_EQ(damaged.overall.summaryText, "Not a valid/complete AAF file");
}

TEST_F(SessionReader, ToolsComeFromTheHelpersFolderElseFromTheSystem) {
    fs::create_directories(scratch / "helpers");
    ScratchFolder::write(scratch / "helpers" / "ffmpeg", "#!/bin/sh\n");
    ::chmod((scratch / "helpers" / "ffmpeg").c_str(), 0755);
    // The file is there but has no execute permission, so a lookup that checked for existence
    // alone would wrongly choose it.
    ScratchFolder::write(scratch / "helpers" / "ffprobe", "not executable");
    ::chmod((scratch / "helpers" / "ffprobe").c_str(), 0644);
    const MorvaneSessionReader bundled(BundledTools{scratch / "helpers", scratch / "resources"});
    EXPECT_EQ(bundled.toolPath("ffmpeg"), (scratch / "helpers" / "ffmpeg").string());
    // The fallback is decided for each tool by itself: ffmpeg still comes from the helpers folder
    // of the same reader.
    EXPECT_EQ(bundled.toolPath("ffprobe"), "/usr/bin/ffprobe");
    // The fixture's reader was given no helpers folder. The paths are compared as text and nothing
    // is run, so this test needs no tools installed.
    EXPECT_EQ(reader.toolPath("ffmpeg"), "/usr/bin/ffmpeg");
}

} // namespace
} // namespace kadro::testing

namespace kadro::testing {
namespace {

// Extractions as root may make them: with the temporary folder on a roomy disk, or on a tmpfs disk of
// its own mounted for the one extraction.
class SessionReaderOnAFullDisk : public ::testing::Test {
protected:
    // What one extraction came to. When onSmallDisk returns a run, exactly one of payload and
    // refusal is set, and the tests rely on that when they read one after finding the other empty.
    struct SmallDiskRun {
        std::optional<morvane::AAFSessionPayload> payload;
        std::optional<AAFSessionReadingError> refusal;
        std::string full; // how the reader names the full disk
    };

    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests below can take root
        // for granted.
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small disk";
    }

    // Extracts `aaf` onto the disk `name` of tmpfs size `size`; `whileMounted` sees the run before its
    // files go. None when no disk can be mounted here.
    std::optional<SmallDiskRun> onSmallDisk(const std::string& name, const std::string& size, const fs::path& aaf,
                                            const std::function<void(const SmallDiskRun&)>& whileMounted = {}) {
        const fs::path disk = scratch / name;
        // The folder is the mount point. It stays after the unmount, so a test that makes several
        // runs gives each disk its own name.
        fs::create_directory(disk);
        // tmpfs refuses writes beyond its size with the disk-full error, which makes the failure
        // repeatable. A size of "60k" gives the options "size=60k,mode=0700".
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, ("size=" + size + ",mode=0700").c_str()) != 0)
            return std::nullopt;
        SmallDiskRun run;
        // Without a capital or a full stop, since the same words stand inside both the refusal's
        // sentence and the shortfall warning.
        run.full = "the temporary folder \"" + (disk / "Kadro-ImportTemp").string() + "\" is on a disk that is full";
        {
            // The override lives just inside this block, so the temporary folder no longer points
            // at the disk when it is unmounted.
            ScopedPlatformFolders folders{{.temporary = disk}};
            try {
                run.payload = loop.await(reader.extractSession(aaf));
            } catch (const AAFSessionReadingError& e) {
                run.refusal = e;
            }
            // The last moment at which the extracted files can be looked at. After this function
            // returns, the paths in the payload lead nowhere, so checks on sizes or entries belong
            // in the callback.
            if (whileMounted) whileMounted(run);
            // Clears the shared registry as well as the files, so the next run does not start with
            // folders from a disk that is gone.
            ExtractionFolders::shared().removeAll();
        }
        ::umount(disk.c_str());
        return run;
    }

    ScratchFolder scratch;
    MorvaneSessionReader reader{BundledTools{}};
    TestLoop loop;
};

// A disk that fills while the audio is written refuses the extraction in the user's words and keeps
// no half-written folder.
TEST_F(SessionReaderOnAFullDisk, RefusesTheExtractionNamingTheFolder) {
    KADRO_REQUIRE_CORPUS(corpus);
    std::size_t left = 0;
    const auto run = onSmallDisk("small", "60k", corpus / "aaf/libaaf/aaf/PR_WAV_Internal.aaf",
                                 [&](const SmallDiskRun&) {
                                     // Counted while the disk is still mounted. The iterator
                                     // throws if the import root is missing, so a zero means a
                                     // root that exists and is empty.
                                     left = static_cast<std::size_t>(std::distance(
                                         fs::directory_iterator(scratch / "small" / "Kadro-ImportTemp"),
                                         fs::directory_iterator()));
                                 });
    if (!run) GTEST_SKIP() << "cannot mount a small disk here";
    ASSERT_TRUE(run->refusal.has_value()) << "the extraction was not refused";
    EXPECT_EQ(run->refusal->kind(), AAFSessionReadingError::Case::extractionFolderUnusable);
    EXPECT_EQ(run->refusal->userMessage(), "The audio cannot be extracted: " + run->full + ".");
    EXPECT_EQ(left, 0u);
}

} // namespace
} // namespace kadro::testing

namespace kadro::testing {
namespace {

// Adds up file lengths and leaves out folders and the rounding to whole pages, so a tmpfs disk of
// exactly this size holds somewhat less than the files counted.
std::uintmax_t folderBytes(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
}

// A disk that fills part-way through the linked media: the clips that got their audio come back with a
// warning naming the others and the full folder; one too small for any clip refuses the extraction.
TEST_F(SessionReaderOnAFullDisk, APartialExtractionNamesTheClipsWithoutAudioAndTheFullFolder) {
    KADRO_REQUIRE_TOOLS("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    const auto aaf = morvane::fixtures::FixtureWriter::write(twentyLinkedClips(), scratch / "aaf").aaf;
    std::uintmax_t whole = 0;
    {
        // A first extraction with room for everything measures how much the twenty clips need, so
        // the small disk is sized from the real output and not from a fixed number.
        ScopedPlatformFolders folders{{.temporary = scratch / "roomy"}};
        const auto payload = loop.await(reader.extractSession(aaf));
        // The message after << is evaluated only when the assertion fails, which is when the
        // shortfall has a value to dereference.
        ASSERT_FALSE(payload.extractionShortfall.has_value()) << payload.extractionShortfall->message;
        whole = folderBytes(ImportTempFiles::root());
        ExtractionFolders::shared().removeAll();
    }
    for (const double share : {0.5, 0.0}) {
        SCOPED_TRACE(share);
        // If the whole is 2000000 bytes, the two disks get 1000000 and 8192. The lower bound is
        // essential: tmpfs takes a size of 0 as no limit at all, and the last case would then
        // succeed.
        const auto size = std::max<std::uintmax_t>(8192, std::uintmax_t(double(whole) * share));
        const auto run = onSmallDisk("small" + std::to_string(int(share * 100)), std::to_string(size), aaf);
        if (!run) GTEST_SKIP() << "cannot mount a small disk here";
        const auto& [payload, refusal, full] = *run;
        if (share == 0.0) {
            ASSERT_TRUE(refusal.has_value()) << "nothing extracted and nothing said";
            EXPECT_EQ(refusal->userMessage(), "The audio cannot be extracted: " + full + ".");
            continue;
        }
        // Reading refusal here is sound for the same reason as above: it runs on failure, and a
        // run without a payload has a refusal.
        ASSERT_TRUE(payload.has_value()) << refusal->userMessage();
        ASSERT_TRUE(payload->extractionShortfall.has_value()) << "the missing audio went unsaid";
        const auto& shortfall = *payload->extractionShortfall;
        const auto missing = shortfall.clips.size();
        // Both bounds matter: with nothing missing or everything missing, the run would not be a
        // partial one.
        EXPECT_GT(missing, 0u);
        EXPECT_LT(missing, 20u);
        // With 9 clips missing the text begins "The audio of 9 of 20 clips was not extracted: "
        // and goes on with the full disk's words and the first missing name. What follows that
        // name is left open.
        EXPECT_THAT(shortfall.message, StartsWith("The audio of " + std::to_string(missing) + " of 20 clips was not extracted: " + full +
                                                  ". Classification and waveforms leave them out: \"" + shortfall.clips.front() + "\""));
        // The clips not named each kept a file of their own.
        std::set<std::string> own;
        for (const auto& clip : payload->tracks.front().clips) {
            if (std::find(shortfall.clips.begin(), shortfall.clips.end(), clip.name) == shortfall.clips.end()) {
                // insert reports false for a path already in the set, so two clips that share one
                // file are caught.
                EXPECT_TRUE(own.insert(clip.extractedEssencePath.value_or("")).second) << clip.name;
            }
        }
        // With 9 missing, 11 different paths must have been gathered.
        EXPECT_EQ(own.size(), 20 - missing);
    }
}

} // namespace
} // namespace kadro::testing

namespace kadro::testing {
namespace {

// The twenty linked clips onto disks of 64 kB to 4 MB: every clip comes back with audio of its own or is
// named in a warning that says the disk is full, a clip never points at an empty file, and a run that
// wrote nothing is refused naming the full disk.
TEST_F(SessionReaderOnAFullDisk, AtEverySizeEachClipHasAudioOrTheFullDiskIsSaid) {
    KADRO_REQUIRE_TOOLS("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    const auto aaf = morvane::fixtures::FixtureWriter::write(twentyLinkedClips(), scratch / "aaf").aaf;
    for (const std::uintmax_t kb : {64, 512, 1024, 4096}) {
        SCOPED_TRACE(std::to_string(kb) + " kB");
        std::size_t withAudio = 0;
        bool emptyHandedOn = false;
        // The files are measured in the callback because they are deleted before onSmallDisk
        // returns.
        const auto run = onSmallDisk("disk" + std::to_string(kb), std::to_string(kb) + "k", aaf, [&](const SmallDiskRun& r) {
            if (r.payload)
                for (const auto& clip : r.payload->tracks.front().clips) {
                    if (!clip.extractedEssencePath) continue;
                    // With an error code, a missing file is noted and not thrown. On failure
                    // file_size returns the largest value, so size > 0 alone would count that clip
                    // as having audio; hence the test of error on both lines.
                    std::error_code error;
                    const auto size = fs::file_size(*clip.extractedEssencePath, error);
                    emptyHandedOn |= error || size == 0;
                    withAudio += !error && size > 0;
                }
        });
        if (!run) GTEST_SKIP() << "cannot mount a small disk here";
        const auto& [payload, refusal, full] = *run;
        EXPECT_FALSE(emptyHandedOn) << "a clip points at an empty or missing file";
        if (refusal) {
            EXPECT_EQ(refusal->userMessage(), "The audio cannot be extracted: " + full + ".");
            std::cout << "[disk " << kb << " kB] refused: " << refusal->userMessage() << "\n";
            continue;
        }
        ASSERT_TRUE(payload.has_value());
        const auto named = payload->extractionShortfall ? payload->extractionShortfall->clips.size() : 0u;
        // Nothing may go unsaid: 13 clips with audio need 7 named ones. How the twenty divide at a
        // given size is not fixed here, just printed below.
        EXPECT_EQ(withAudio + named, 20u);
        if (named > 0) {
            EXPECT_THAT(payload->extractionShortfall->message, HasSubstr(full));
        }
        std::cout << "[disk " << kb << " kB] " << withAudio << "/20 clips with audio, " << named << " named\n";
    }
}

} // namespace
} // namespace kadro::testing

namespace kadro::testing {
namespace {

// A write's error on a file inside an import folder, in the user's words, naming the import root.
TEST(SessionReaderFolderProblem, SaysWhatTheDiskDidNamingTheImportRoot) {
    // Nothing is created under this path. The answer comes from the exception's path and code
    // alone, and the root is recognised although it is not the active temporary folder.
    const fs::path root = fs::path("/tmp/x") / ImportTempFiles::rootName;
    const auto file = root / "job" / "ext_take1.wav";
    const std::vector<std::pair<int, std::string>> cases = {
        {ENOSPC, "is on a disk that is full"},
        {EIO, "is on a disk that failed to write (an input/output error)"},
        {EROFS, "is on a disk that is read-only"},
    };
    // The generic category is the one that errno values belong to. The job folder and file name
    // are dropped from the text: root/job/ext_take1.wav is reported as root.
    for (const auto& [error, why] : cases)
        EXPECT_EQ(MorvaneSessionReader::folderProblem(
                      fs::filesystem_error("cannot write", file, std::error_code(error, std::generic_category()))),
                  "the temporary folder \"" + root.string() + "\" " + why);
}

} // namespace
} // namespace kadro::testing
