/*
 * Builds small project folders, points AAF locators at the media in them, and checks which file
 * each locator leads to and what lands in the output folder. The look-up tests ask for one locator
 * at a time, while the extraction tests run the whole chain: mobs become an in-memory AAF, their
 * references are mapped, and the result is a map from mob ID to output file. Most audio is
 * index-coded, so a sample's value is its own position and a shift, gap or wrong cut shows up in
 * the values. A test writes its media before the look-up or extraction that should find it.
 */
#include "Morvane/Extraction/ExternalMedia.h"
#include "Morvane/Domain/MediaHandling.h"
#include "Morvane/Extraction/AAFEssenceExtractor.h"
#include "Morvane/MorvaneFixtures/EmbeddedExtractionTestAAF.h"
#include "Morvane/tests/ExtractionTestAudio.h"

#include "KadroShared/Testing/Corpus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace morvane;
using namespace morvane::testing;
namespace fs = std::filesystem;

namespace {

// Only spaces are escaped, so slashes keep their meaning and "/Vol/Take 1.wav" becomes
// "/Vol/Take%201.wav".
std::string encoded(const std::string& path) {
    std::string out;
    for (const char c : path) out += c == ' ' ? std::string("%20") : std::string(1, c);
    return out;
}

// Index-coded mono audio of `count` samples at `rate` made by the real ffmpeg: OP-Atom MXF for
// ".mxf" (48 kHz only; its writer pads to whole frames of 1920 samples), big-endian AIFF for
// ".aif" and ".aiff".
void writeIndexCodedMedia(const fs::path& path, std::int64_t count, int rate) {
    // The raw input lies beside the target under a name of its own, such as "A001.mxf.raw". It has
    // to be gone again before a test looks up or lists files there.
    const auto raw = path.parent_path() / (path.filename().string() + ".raw");
    fs::create_directories(path.parent_path());
    writeBytes(raw, indexCodedPCM(0, count));
    const bool mxf = path.extension() == ".mxf";
    // ffmpeg runs as a child process with an argument list and no shell, so spaces in the paths
    // need no quoting.
    const pid_t child = fork();
    if (child == 0) {
        execl(ffmpegTool.c_str(), "ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "s24le", "-ar",
              std::to_string(rate).c_str(), "-ac", "1", "-i", raw.c_str(), "-c:a", mxf ? "pcm_s24le" : "pcm_s24be",
              "-f", mxf ? "mxf_opatom" : "aiff", path.c_str(), nullptr);
        // Reached only when ffmpeg could not be started. _exit skips the exit handlers and buffers
        // copied from the test process, and 127 makes the parent's check fail.
        _exit(127);
    }
    int status = 0;
    // ffmpeg reads the raw file until it ends, so the wait must come before the removal.
    waitpid(child, &status, 0);
    fs::remove(raw);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ffmpeg could not write " << path;
}

// The expected content of an index-coded file that starts at source position 0: upTo(3) is 0, 1,
// 2. Comparing with it checks length, order and start in one step.
std::vector<std::int64_t> upTo(std::int64_t count) {
    std::vector<std::int64_t> values;
    for (std::int64_t n = 0; n < count; ++n) values.push_back(n);
    return values;
}

// Directory order is unspecified, so the names are sorted to compare with a fixed list. A missing
// folder throws, which means that an empty result also proves that the folder was made.
std::vector<fs::path> extFiles(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A project folder with an AAF path (the file itself is not needed by the look-ups).
struct Project {
    // The order of these members matters: folder is built from dir, and aaf from folder.
    ScratchDir dir{"external"};
    fs::path folder = dir.path / "proj";
    fs::path aaf = folder / "edit.aaf";
    Project() { fs::create_directories(folder); }

    // A relative path lands in the project folder, an absolute one stays where it is, which lets a
    // test place media outside the project. The full path comes back for use as the expected
    // result.
    fs::path wav(const fs::path& relative, std::int64_t count = 100, std::uint32_t rate = 48000) {
        const auto path = relative.is_absolute() ? relative : folder / relative;
        fs::create_directories(path.parent_path());
        writeIndexCodedWAV(path, count, rate);
        return path;
    }
    // Builds a new index of the project folder for each call, so nothing carries over from an
    // earlier look-up. Without withIndex the resolver gets a null index and must manage with its
    // other steps.
    std::optional<fs::path> resolve(const std::string& locator, bool withIndex = true) {
        RecursiveFileIndex index(folder, 5);
        return ExternalMedia::resolveLocatorURL(locator, aaf, withIndex ? &index : nullptr);
    }
    // Runs one external extraction from mobs to finished map. A null trims turns trimming off,
    // which is not the same as a map without ranges: that one leaves trimming on. Tests pass an
    // ffmpeg path that does not exist to show which files get through without a converter.
    ExternalMedia::EssenceMap bringIn(const std::vector<TestObject>& mobs, const std::set<std::string>& clipIDs = {},
                                      const ExternalMedia::TrimRanges* trims = nullptr, std::int64_t rate = 48000,
                                      const std::string& ffmpeg = ffmpegTool) {
        // The AAF exists only in memory; the path in aaf is handed over beside it without a file
        // being there.
        const auto file = aafFile(extractionFileRoot(mobs));
        const AAFEssenceExtractor extractor(file.sharedCFB(), aaf, out(), FFmpegRunner(ffmpeg, ffprobeTool));
        const auto refs = MobReferenceMaps::build(file.mobsInStorageOrder());
        return awaitResult(extractor.extractExternal(file, refs, clipIDs, trims != nullptr,
                                                     trims ? *trims : ExternalMedia::TrimRanges{}, rate));
    }
    fs::path out() const { return dir.path / "out"; }
};

} // namespace

TEST(ExternalMediaLocators, SearchOrder) {
    Project p;
    // Lies outside the project folder, so the index cannot find it and only its full path leads
    // there.
    const auto spaced = p.wav(p.dir.path / "Vol" / "Audio Files" / "Take 1.wav");
    const auto near = p.wav("near.wav");
    const auto sibling = p.wav("Audio Files/sib.wav");
    const auto deep = p.wav("a/b/c/deep.wav");
    const auto preferred = p.wav("MXF/both.wav");
    // A second file of the same name, which must lose to the one in "MXF".
    p.wav("x/y/both.wav");
    const auto relative = p.wav("sub/rel.wav");
    const auto target = p.wav(p.dir.path / "elsewhere" / "real.wav");
    // The expected result is the link's target, so the resolver has to return the real path and
    // not the link's.
    fs::create_symlink(target, p.folder / "linked.wav");
    const auto root = p.dir.path.string();

    struct Case {
        std::string locator;
        fs::path expected;
        bool withIndex = true;
    };
    // The first four locators reach one file by URL, URL with host, plain path and path with a
    // volume name in front. The later ones name folders that do not exist, so just the file name
    // can help: beside the AAF, in "Audio Files" or "MXF", then deeper down. The deep file must
    // turn up without an index as well.
    for (const auto& c : std::vector<Case>{
             {"file://" + encoded(spaced.string()), spaced},
             {"file://localhost" + spaced.string(), spaced},
             {spaced.string(), spaced},
             {"/Macintosh HD" + spaced.string(), spaced},
             {"C:\\Media\\near.wav", near},
             {"/gone/away/sib.wav", sibling},
             {"/gone/away/deep.wav", deep},
             {"/gone/away/deep.wav", deep, false},
             {"/gone/away/both.wav", preferred},
             {"sub/rel.wav", relative},
             {"linked.wav", target},
             {"file:///gone/near%2Ewav", near},
         })
        EXPECT_EQ(p.resolve(c.locator, c.withIndex), fs::canonical(c.expected)) << c.locator;
}

TEST(ExternalMediaLocators, OnlyRegularMediaFilesAreEverTaken) {
    Project p;
    fs::create_directories(p.folder / "folder.wav");
    // Opening a FIFO for reading waits for a writer, so a resolver that opened the file before
    // checking its type would hang here. The assertion matters because a FIFO that was never made
    // would be refused merely for being absent.
    ASSERT_EQ(mkfifo((p.folder / "fifo.wav").c_str(), 0600), 0);
    // The extension is right but the content is text, so a name alone must not be enough.
    writeBytes(p.folder / "notes.wav", {'t', 'e', 'x', 't', ' ', 'o', 'n', 'l', 'y'});
    // The links carry media names, so the type has to be judged by what they lead to.
    fs::create_symlink("/dev/zero", p.folder / "zero.wav");
    fs::create_symlink(p.folder / "fifo.wav", p.folder / "pipe.wav");
    writeBytes(p.dir.path / "secret.txt", {'k', 'e', 'y'});

    for (const auto& locator : std::vector<std::string>{
             "", "file://", p.folder.string(), "folder.wav", "/dev/zero", "fifo.wav", "notes.wav", "zero.wav",
             "pipe.wav", "/etc/passwd", "/proc/self/environ", "../secret.txt", (p.dir.path / "secret.txt").string(),
             "near%00.wav", "/gone/..", "/dev/stdin"})
        EXPECT_EQ(p.resolve(locator), std::nullopt) << locator;
}

// An escape counts only with two hex digits, in either case; anything else stays as written. In
// "%%41" the first percent sign is followed by "%4", so it is kept, and the decoding goes on with
// "%41", giving "%A".
TEST(ExternalMediaLocators, PercentDecoding) {
    for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
             {"a%20b", "a b"}, {"%C3%a9", "é"}, {"end%2", "end%2"}, {"100%", "100%"}, {"%zz%4", "%zz%4"},
             {"%41%42c", "ABc"}, {"%%41", "%A"}})
        EXPECT_EQ(ExternalMedia::percentDecode(text), expected) << text;
}

// With 5 as the source, the exact ID wins, then 4, then 3, and only then the higher ones. That is
// why 3 beats 6 although 6 is nearer. The reach is two: 7 still matches, 8 does not.
TEST(ExternalMediaLocators, ClipMobIDsTryMinusBeforePlus) {
    const auto s = extractionMobText(5);
    struct Case {
        std::set<std::string> clips;
        std::optional<std::string> expected;
    };
    for (const auto& c : std::vector<Case>{
             {{s, extractionMobText(4)}, s},
             {{extractionMobText(4), extractionMobText(6)}, extractionMobText(4)},
             {{extractionMobText(3), extractionMobText(6)}, extractionMobText(3)},
             {{extractionMobText(7)}, extractionMobText(7)},
             {{extractionMobText(8)}, std::nullopt},
             {{}, std::nullopt},
         })
        EXPECT_EQ(ExternalMedia::matchClipMobID(s, c.clips), c.expected);
    // Text that is not a mob ID has no neighbours to try and can match only itself.
    EXPECT_EQ(ExternalMedia::matchClipMobID("xyz", {"xyz"}), "xyz");
    EXPECT_EQ(ExternalMedia::matchClipMobID("xyz", {"xy0"}), std::nullopt);
}

TEST(ExternalMediaLocators, OutputNames) {
    EXPECT_EQ(ExternalMedia::outputName("/m/Take 1.WAV", false), "ext_Take_1.wav");
    EXPECT_EQ(ExternalMedia::outputName("/m/A001.mxf", true), "ext_A001.wav");
    EXPECT_EQ(ExternalMedia::outputName("/m/Music.aif", false), "ext_Music.aif");
    EXPECT_EQ(ExternalMedia::outputName("/m/Music.aif", true), "ext_Music.wav") << "a re-encoded file is WAV";
    // Kept as they are, the bytes would give a name of 4 + 150 + 4 = 158. If each of the 50 lone
    // \xe9 bytes grew to three, it would be 258 and over the limit, so the length must be measured
    // after replacement and the extension must survive any cut.
    const auto longest = ExternalMedia::outputName("/m/" + std::string(100, 'a') + std::string(50, '\xe9') + ".wav", false);
    EXPECT_LE(longest.size(), 249u) << "fits a file name with room for a temporary prefix";
    EXPECT_TRUE(longest.ends_with(".wav"));
}

// The clip ID 0x31 is one above mob 0x30, so the converted file must be recorded under both. Mob
// 0x20 has no clip nearby and keeps just its own entry. Three entries thus share two output files.
TEST(ExternalMedia, CopiesAndConvertsSampleExactUnderEveryMobThatLeadsThere) {
    REQUIRE_FFMPEG();
    Project p;
    const auto wav = p.wav("Audio Files/Take 1.wav", 3000, 44100);
    writeIndexCodedMedia(p.folder / "MXF" / "A001.mxf", 5760, 48000);
    // The first locator of mob 0x30 leads nowhere, so its second must be tried. The 44.1 kHz file
    // is copied although the session runs at 48 kHz.
    const auto map = p.bringIn({linkedMob(0x20, {"/old/Take%201.wav"}),
                                linkedMob(0x30, {"/nowhere/x.wav", "C:\\Avid MediaFiles\\A001.mxf"})},
                               {extractionMobText(0x31)});

    EXPECT_EQ(readAll(map.at(extractionMobText(0x20))), readAll(wav)) << "copied byte for byte";
    const auto converted = map.at(extractionMobText(0x30));
    EXPECT_EQ(converted, p.out() / "ext_A001.wav");
    // 5760 samples are exactly three MXF frames of 1920, so there is no padding to allow for.
    EXPECT_EQ(readIndexCoded(converted), upTo(5760));
    EXPECT_EQ(WAVSampleReader(converted).sampleRate, 48000u);
    EXPECT_EQ(map.at(extractionMobText(0x31)), converted) << "the matched clip mob ID";
    EXPECT_EQ(extFiles(p.out()), (std::vector<fs::path>{"ext_A001.wav", "ext_Take_1.wav"}));
}

// A cut removes only what follows the last used sample. For mob 0x10 the ranges end at 5000 and
// 9000, so 9000 counts, which is 9000 * 24000 / 48000 = 4500 samples of the file. The unused first
// 1000 stay, so that source positions remain valid in the shorter file.
TEST(ExternalMedia, TrimsKeepSourcePositionsAndUseEachFilesOwnRate) {
    REQUIRE_FFMPEG();
    Project p;
    p.wav("half.wav", 20000, 24000);
    writeIndexCodedMedia(p.folder / "whole.mxf", 20000, 48000);
    p.wav("unused.wav", 500, 48000);
    // Session samples at 48 kHz; the 24 kHz file needs half as many of its own.
    const ExternalMedia::TrimRanges trims = {{extractionMobText(0x11), {{1000, 5000}, {3000, 9000}}},
                                             {extractionMobText(0x21), {{0, 7000}}}};
    const auto map = p.bringIn({linkedMob(0x10, {"half.wav"}),
                                linkedMob(0x20, {"whole.mxf"}),
                                linkedMob(0x30, {"unused.wav"})},
                               {extractionMobText(0x11), extractionMobText(0x21)}, &trims, 48000);

    EXPECT_EQ(map.at(extractionMobText(0x10)), p.out() / "ext_half.wav");
    EXPECT_EQ(readIndexCoded(map.at(extractionMobText(0x10))), upTo(4500));
    EXPECT_EQ(WAVSampleReader(map.at(extractionMobText(0x10))).sampleRate, 24000u);
    EXPECT_EQ(readIndexCoded(map.at(extractionMobText(0x20))), upTo(7000));
    // Trimming is on, but a mob without a range gives nothing to cut by.
    EXPECT_EQ(readAll(map.at(extractionMobText(0x30))), readAll(p.folder / "unused.wav")) << "no clip: copied whole";
}

// Without an ffmpeg to start, partly used PCM files are still cut, to what ffmpeg would have written.
TEST(ExternalMedia, PCMTrimsNeverStartFFmpeg) {
    KADRO_REQUIRE_CORPUS(corpus);
    REQUIRE_FFMPEG();
    Project p;
    const auto stereo = p.folder / "take.wav", slower = p.folder / "umid.wav";
    fs::copy_file(corpus / "wav/wavinfo/sounddevices/A101_1.WAV", stereo);
    fs::copy_file(corpus / "wav/wavinfo/protools/umid.wav", slower); // 44.1 kHz
    const ExternalMedia::TrimRanges trims = {{extractionMobText(0x11), {{100, 20000}}},
                                             {extractionMobText(0x21), {{0, 1}, {5000, 20000}}}};
    const auto map = p.bringIn({linkedMob(0x10, {"take.wav"}), linkedMob(0x20, {"umid.wav"})},
                               {extractionMobText(0x11), extractionMobText(0x21)}, &trims, 48000,
                               "/nonexistent/ffmpeg");
    // Two mobs and two matched clip IDs, each with an entry.
    ASSERT_EQ(map.size(), 4u);
    // The cuts end at the last used sample, at the file's own rate rounded up.
    for (const auto& [mob, input, end] : {std::tuple{0x10, stereo, 20000}, std::tuple{0x20, slower, 18375}}) {
        // The reference comes from the real ffmpeg, cut from 0 to the same end. The second file
        // runs at 44.1 kHz, so its end is 20000 * 44100 / 48000 = 18375. The gap between its two
        // ranges stays in the cut.
        const auto expected = p.dir.path / "ffmpeg.wav";
        awaitResult(FFmpegRunner(ffmpegTool, ffprobeTool).trimAudio(input, expected, 0, end));
        // Samples and format are compared instead of whole files, so headers may differ.
        EXPECT_TRUE(wavSamplesAndFormat(map.at(extractionMobText(mob))) == wavSamplesAndFormat(expected)) << input;
    }
}

// Mobs 1 and 2 reach the same source by different locators and share one output. "a b.wav" and
// "a_b.wav" both turn into "ext_a_b.wav", so one of them needs a number. Their lengths, 20 and 30,
// show that neither mob got the other's file.
TEST(ExternalMedia, SharedFilesServeBothMobsAndLookAlikeNamesStayApart) {
    REQUIRE_FFMPEG();
    Project p;
    p.wav("shared.wav", 10);
    p.wav("a b.wav", 20);
    p.wav("a_b.wav", 30);
    const auto map = p.bringIn({linkedMob(1, {"shared.wav"}),
                                linkedMob(2, {"/x/shared.wav"}),
                                linkedMob(3, {"a b.wav"}),
                                linkedMob(4, {"a_b.wav"})});
    EXPECT_EQ(map.at(extractionMobText(1)), map.at(extractionMobText(2)));
    EXPECT_EQ(readIndexCoded(map.at(extractionMobText(3))), upTo(20));
    EXPECT_EQ(readIndexCoded(map.at(extractionMobText(4))), upTo(30));
    EXPECT_EQ(extFiles(p.out()), (std::vector<fs::path>{"ext_a_b.wav", "ext_a_b_2.wav", "ext_shared.wav"}));
}

TEST(ExternalMedia, HostileLocatorsAreNeitherCopiedNorConverted) {
    Project p;
    fs::create_directories(p.folder / "dir.mxf");
    ASSERT_EQ(mkfifo((p.folder / "fifo.wav").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", p.folder / "zero.mxf");
    // This file exists and has a media extension, so its content is what must keep it out.
    writeBytes(p.dir.path / "outside.wav", {'s', 'e', 'c', 'r', 'e', 't'});
    const auto map = p.bringIn({linkedMob(1, {"dir.mxf"}),
                                linkedMob(2, {"/dev/zero", "zero.mxf"}),
                                linkedMob(3, {"fifo.wav"}),
                                linkedMob(4, {"../outside.wav", "/etc/passwd", "/etc/hostname"})});
    // A locator that leads to no media leaves no entry at all, unlike a failed conversion, which
    // leaves an empty one.
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(extFiles(p.out()).empty());
}

TEST(ExternalMedia, OnlyOutputsThatExistAreRecorded) {
    Project p;
    p.wav("take.wav", 10);
    // Must be accepted as media for the test to mean anything: refused at look-up, mob 2 would
    // have no entry instead of an empty one.
    writeBytes(p.folder / "shot.mxf", {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01});
    const auto map = p.bringIn({linkedMob(1, {"take.wav"}), linkedMob(2, {"shot.mxf"})}, {},
                               nullptr, 48000, "/nonexistent/ffmpeg");
    EXPECT_TRUE(map.contains(extractionMobText(1)));
    // No converter, no file: an empty entry, so that no other mob's file stands in for it.
    ASSERT_TRUE(map.contains(extractionMobText(2)));
    EXPECT_TRUE(map.at(extractionMobText(2)).empty());
    EXPECT_EQ(extFiles(p.out()), (std::vector<fs::path>{"ext_take.wav"}));

    // A regular file stands where a parent folder is needed, so the output folder cannot be made.
    // The error must come out even with no mob to extract.
    writeBytes(p.dir.path / "blocked", {1});
    const auto file = aafFile(extractionFileRoot({}));
    const AAFEssenceExtractor extractor(file.sharedCFB(), p.aaf, p.dir.path / "blocked" / "out", FFmpegRunner(ffmpegTool));
    EXPECT_THROW(awaitResult(extractor.extractExternal(file, {}, {}, false, {}, 48000)),
                 fs::filesystem_error);
}

TEST(ExternalMedia, CorpusLinkedFilesWithMediaPlacedBesideThem) {
    KADRO_REQUIRE_CORPUS(corpus);
    REQUIRE_FFMPEG();
    // Each AAF gets a project of its own, so media placed for one cannot answer the locators of
    // the next.
    for (const char* name : {"PT_WAV_External.aaf", "PT_MXF_External.aaf", "PT_AIFF_External.aaf"}) {
        Project p;
        fs::copy_file(corpus / "aaf/libaaf/aaf" / name, p.aaf);
        const auto aaf = AAFFile::open(p.aaf);
        const auto locators = MediaHandling::collectLocatorURLs(aaf.mobsInStorageOrder());
        ASSERT_FALSE(locators.empty()) << name;
        // Index-coded media under each locator's file name, next to the AAF.
        std::string last = locators.front();
        // Locators may use either kind of slash. The last part is then decoded, because the file
        // on disk must carry the plain name: "a%20b.wav" has to exist as "a b.wav".
        if (const auto cut = last.find_last_of("/\\"); cut != std::string::npos) last = last.substr(cut + 1);
        const auto media = p.folder / ExternalMedia::percentDecode(last);
        // MXF needs 48 kHz and whole frames, hence its own count and rate.
        const bool isMXF = media.extension() == ".mxf";
        if (media.extension() == ".wav")
            writeIndexCodedWAV(media, 4410, 44100);
        else
            writeIndexCodedMedia(media, isMXF ? 5760 : 4410, isMXF ? 48000 : 44100);

        const AAFEssenceExtractor extractor(aaf.sharedCFB(), p.aaf, p.out(), FFmpegRunner(ffmpegTool, ffprobeTool));
        const auto refs = MobReferenceMaps::build(aaf.mobsInStorageOrder());
        const auto map = awaitResult(extractor.extractExternal(aaf, refs, {}, false, {}, 44100));
        ASSERT_FALSE(map.empty()) << name << " " << locators.front();
        const auto output = map.begin()->second;
        // MXF is converted, so only its samples can be compared; WAV and AIFF are copied and must
        // match byte for byte.
        if (isMXF) {
            EXPECT_EQ(readIndexCoded(output), upTo(5760)) << name;
        } else {
            EXPECT_EQ(readAll(output), readAll(media)) << name;
        }
    }
}
