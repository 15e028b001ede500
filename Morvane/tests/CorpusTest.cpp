// Real files: every corpus AAF opens and parses, clip positions agree with the reference dumps
// beside them (or the difference is one of the explained ones), and damaged copies give the
// reader's errors without crashing.
#include "KadroShared/Testing/Corpus.h"
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/MobGraph.h"
#include "Morvane/Domain/MobReferenceMaps.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/MorvaneFixtures/CFBTestImage.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include <array>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <regex>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

fs::path aafDir(const fs::path& corpus) { return corpus / "aaf" / "libaaf" / "aaf"; }

// The search goes into subdirectories, and the extension is compared in lower case, so "X.AAF"
// counts too. Directory iteration has no defined order; the sort makes runs visit the files in the
// same sequence on every machine.
std::vector<fs::path> corpusAAFs(const fs::path& corpus) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(aafDir(corpus))) {
        auto ext = entry.path().extension().string();
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char first.
        for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (entry.is_regular_file() && ext == ".aaf") out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<AAFObject> timeline(const AAFFile& file) {
    return AAFSessionEngine::findTimelineMob(file.mobsInStorageOrder());
}

// Runs every reader of the library over an opened file; returns the number of clips found.
std::size_t readEverything(const AAFFile& file) {
    // Most results are thrown away, since the point is that the calls finish or throw
    // AAFParseError. With no timeline mob the count stays 0, but the mob graph and the reference
    // maps are still exercised.
    std::size_t clips = 0;
    (void)file.creatorApplication(), (void)file.formatVersion();
    const auto mobs = file.mobsInStorageOrder();
    if (const auto composition = timeline(file)) {
        (void)file.creationDate(composition);
        AAFClipParser parser;
        for (const auto& track : parser.tracks(*composition)) clips += track.clips.size();
    }
    MobGraph graph(file);
    for (const auto& mob : graph.mobs()) {
        // A mob without an ID has no starting point for the reachability walk, so that step is
        // skipped for it; its embedded format is asked for either way.
        if (const auto id = mob.properties().view(pid::mobMobID)) (void)graph.reachableMobs(*id);
        (void)graph.embeddedFormat(mob);
    }
    (void)MobReferenceMaps::build(mobs);
    return clips;
}

// All three values are in samples. The start is on the dump's own scale, which includes the
// composition start.
struct DumpClip {
    std::int64_t start = 0, length = 0, sourceOffset = 0;
};
std::ostream& operator<<(std::ostream& os, const DumpClip& c) {
    return os << "{start " << c.start << ", len " << c.length << ", offset " << c.sourceOffset << "}";
}

// What a reference dump says: its format version and, per audio track, the clips in samples.
struct Dump {
    std::string formatVersion;
    // Holds the dominant rate while the lines are read; readDump may replace it at the end. Zero
    // means no usable rate, and the clip comparison then skips the dump.
    std::int64_t sampleRate = 0;
    std::int64_t compositionStart = 0;
    std::vector<std::vector<DumpClip>> audioTracks;
};

using Timecode = std::array<std::int64_t, 4>; // hours, minutes, seconds, frames

// Reads four consecutive capture groups beginning at `first`. A pattern holding three timecodes is
// therefore read with 1, 5 and 9.
Timecode timecodeAt(const std::smatch& m, std::size_t first) {
    return {std::stoll(m[first]), std::stoll(m[first + 1]), std::stoll(m[first + 2]), std::stoll(m[first + 3])};
}

// Non-drop timecode in samples: frames at the rounded rate, then seconds at the exact rate.
std::int64_t timecodeSamples(const Timecode& tc, double editRate, std::int64_t sampleRate) {
    // At 30000/1001 frames per second and 48000 Hz, 00:00:01:01 is 1 * 30 + 1 = 31 frames, and 31
    // * 1601.6 = 49649.6 is truncated to 49649. Counting with the exact rate instead of the
    // rounded one would give a fractional frame number.
    const std::int64_t frames = ((tc[0] * 60 + tc[1]) * 60 + tc[2]) * std::llround(editRate) + tc[3];
    return static_cast<std::int64_t>(static_cast<double>(frames) * static_cast<double>(sampleRate) / editRate);
}

// Reads the dump line by line, with the last AudioTrack line deciding where the following clips
// go. Lines that match nothing are ignored, and a file that cannot be read gives an empty dump
// with rate 0.
Dump readDump(const fs::path& path) {
    std::ifstream in(path);
    Dump dump;
    const std::regex version(R"(AAF ObjSpec Version\s*:\s*(\S+))");
    const std::regex dominant(R"(Dominant Sample Rate\s*:\s*(\d+))");
    const std::regex start(R"(Composition Start \(samples\)\s*:\s*(-?\d+))");
    const std::regex endEU(R"(Composition End \(EU\)\s*:\s*(-?\d+) \(EditRate: (\d+)/(\d+)\))");
    const std::regex endSamples(R"(Composition End \(samples\)\s*:\s*(-?\d+))");
    const std::regex track(R"(AudioTrack\[\d+\] ::\s+EditRate: (\d+)/(\d+))");
    // The end is matched but not captured, so group 3 is the source offset. A timecode cannot
    // match here, because whitespace has to follow the digits of the start; such lines fall
    // through to tcClip.
    const std::regex clip(R"(Clip \(\d+\):\s+Start: (-?\d+)\s+Len: (-?\d+)\s+End: -?\d+\s+SourceOffset: (-?\d+))");
    // The last separator may be a colon or a semicolon, and both are counted in the same non-drop
    // way.
    const std::string tc = R"((\d\d):(\d\d):(\d\d)[:;](\d\d))";
    const std::regex tcClip("Clip \\(\\d+\\):\\s+Start: " + tc + "\\s+Len: " + tc + "\\s+End: \\S+\\s+SourceOffset: " + tc);
    // Only whitespace may stand between "Start" and the colon, which keeps this pattern from
    // matching the "(samples)" line.
    const std::regex startLabel("Composition Start\\s+: " + tc);
    std::optional<Timecode> startTimecode;
    std::int64_t endEUValue = 0, endSamplesValue = 0;
    double endRate = 0, trackRate = 0;
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, version)) dump.formatVersion = "AAF " + m[1].str();
        else if (std::regex_search(line, m, dominant)) dump.sampleRate = std::stoll(m[1]);
        else if (std::regex_search(line, m, start)) dump.compositionStart = std::stoll(m[1]);
        else if (std::regex_search(line, m, startLabel)) startTimecode = timecodeAt(m, 1);
        else if (std::regex_search(line, m, endEU)) endEUValue = std::stoll(m[1]), endRate = std::stod(m[2]) / std::stod(m[3]);
        else if (std::regex_search(line, m, endSamples)) endSamplesValue = std::stoll(m[1]);
        else if (std::regex_search(line, m, track)) {
            dump.audioTracks.emplace_back();
            // Kept for the timecode clips that follow, until the next AudioTrack line replaces it.
            trackRate = std::stod(m[1]) / std::stod(m[2]);
        } else if (dump.audioTracks.empty()) {
            // A clip line ahead of the first track has nowhere to go; without this check, back()
            // would be called on an empty vector.
            continue;
        } else if (std::regex_search(line, m, clip)) {
            dump.audioTracks.back().push_back({std::stoll(m[1]), std::stoll(m[2]), std::stoll(m[3])});
        } else if (std::regex_search(line, m, tcClip)) {
            // Non-drop timecode: frames at the track's rounded rate. The start is taken relative to
            // the composition's start label, as the dump's start in samples is itself rounded.
            const auto at = [&](const Timecode& tc) { return timecodeSamples(tc, trackRate, dump.sampleRate); };
            // At 25 fps and 48000 Hz, a clip at 01:00:02:00 under a start label of 01:00:00:00
            // gives 172896000 - 172800000 = 96000, to which the composition start in samples is
            // added. The conversion uses the label and rate read so far, so those lines have to
            // come before the clips.
            const auto origin = startTimecode ? at(*startTimecode) : 0;
            dump.audioTracks.back().push_back(
                {at(timecodeAt(m, 1)) - origin + dump.compositionStart, at(timecodeAt(m, 5)), at(timecodeAt(m, 9))});
        }
    }
    // Positions are written at the rate that turns the composition's end into samples, which is
    // not always the dominant rate.
    if (endEUValue > 0 && endRate > 0)
        dump.sampleRate = std::llround(static_cast<double>(endSamplesValue) * endRate / static_cast<double>(endEUValue));
    return dump;
}

// Dumps that differ from this library for a known reason, not compared clip by clip.
const std::map<std::string, std::string>& explainedDifferences() {
    // Built once, on first use. Keys are AAF file names without the ".aaf" extension and have to
    // match exactly; the test only looks up the key, and the text is there for the reader.
    static const std::map<std::string, std::string> reasons = [] {
        std::map<std::string, std::string> r;
        const std::string fadesAsClips = "the writer renders fades as short clips of their own media, which the "
                                         "reference folds into fades of the neighbouring clip";
        for (const auto* name : {"PT_Fades_A", "PT_Fades_B", "PT_lang_de", "PT_lang_en", "PT_lang_es", "PT_lang_fr",
                                 "PT_lang_ja", "PT_lang_ko", "PT_lang_zh_CN", "PT_lang_zh_TW",
                                 "PT_Multichannel_5.1_multi_source", "PT_Multichannel_7.1_multi_source",
                                 "PT_Multichannel_stereo_multi_source"})
            r[name] = fadesAsClips;
        const std::string transitions = "transitions: a trailing one shortens the clip and sets its fade-out, and "
                                        "clips joined by one become a single merged clip";
        r["MC_Fades"] = r["PR_Fades"] = transitions;
        const std::string stitched = "consecutive clips of one source mob that meet are stitched into one clip";
        r["MC_Audio_Levels"] = r["MC_Audio_Pan"] = stitched;
        r["MC_Audio_Warp"] = "the source offset of a speed-changed clip is its StartTime; the reference scales it "
                             "by the warp";
        r["PR_Clip_length_beyond_EOF"] = "the reference drops a clip longer than its media; the parser keeps it";
        for (const auto* name : {"MC_TC_29.97_DF", "MC_TC_59.94_DF", "MC_TC_119.88_DF", "MC_TC_30_DF", "MC_TC_60_DF",
                                 "MC_TC_120_DF"})
            r[name] = "the reference writes positions as drop-frame timecode labels";
        return r;
    }();
    return reasons;
}

} // namespace

TEST(CorpusTest, everyAAFOpensAndParses) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto files = corpusAAFs(corpus);
    // Guards against a corpus that is incomplete or in another place, where the loop would check
    // few files or none and still pass.
    ASSERT_GE(files.size(), 60u);
    std::size_t clips = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        // Catching the error inside the loop reports it against the file named by the trace and
        // lets the remaining files run. A failed ASSERT, by contrast, leaves the whole test.
        try {
            const auto file = AAFFile::open(path);
            ASSERT_TRUE(file.header());
            EXPECT_TRUE(file.creatorApplication());
            EXPECT_TRUE(file.formatVersion().value_or("").starts_with("AAF 1."));
            EXPECT_FALSE(file.mobsInStorageOrder().empty());
            EXPECT_TRUE(timeline(file));
            clips += readEverything(file);
        } catch (const morvane::AAFParseError& error) {
            ADD_FAILURE() << error.technicalDetail();
        }
    }
    // A total over the corpus, since a single file may hold no clips; it catches a parser that
    // opens everything but finds nothing.
    EXPECT_GT(clips, 100u);
}

// The header's last-modified stamp and object-model version are read by the ids each file's own
// dictionary defines them under.
TEST(CorpusTest, headerPropertiesAreReadByTheIdsTheFilesDefine) {
    KADRO_REQUIRE_CORPUS(corpus);
    const AUID headerClass = *AUID::fromHex("0d010101-0101-2f00-060e-2b3402060101");
    constexpr std::uint16_t classDefinitions = 0x0003, classProperties = 0x0009;
    for (const auto& path : corpusAAFs(corpus)) {
        SCOPED_TRACE(path.filename().string());
        const auto file = AAFFile::open(path);
        std::map<std::string, std::int64_t> headerPids;
        // Walks from the root to the meta dictionary, through its class definitions to the header
        // class, and collects that class's properties as name to local id.
        for (const auto& def : file.root().strongRefChild(pid::rootMetaDictionary)->refChildren(classDefinitions)) {
            const auto id = def.properties().view(pid::metaDefinitionIdentification);
            // The length is checked before the AUID is built from the bytes; a definition with a
            // missing or odd-sized id is passed over.
            if (!id || id->size() != 16 || AUID(*id) != headerClass) continue;
            for (const auto& property : def.refChildren(classProperties))
                headerPids[property.string(pid::metaDefinitionName).value_or("")] =
                    property.integer(pid::propertyDefinitionLocalIdentification).value_or(-1);
        }
        // For a name the header class does not define, operator[] yields 0, and that 0 is what
        // gets compared.
        EXPECT_EQ(headerPids["LastModified"], pid::headerLastModified);
        EXPECT_EQ(headerPids["ObjectModelVersion"], pid::headerObjectModelVersion);
        EXPECT_TRUE(file.creationDate(std::nullopt)) << "the header's stamp, with no composition to ask";
    }
    EXPECT_EQ(AAFFile::open(aafDir(corpus) / "PT_Fades.aaf").creationDate(std::nullopt), "2024-01-31 00:50:07");
}

// Starts may differ by one sample: edit units become samples by truncation here, and the
// reference rounds.
TEST(CorpusTest, clipsAgreeWithTheReferenceDumps) {
    KADRO_REQUIRE_CORPUS(corpus);
    std::size_t compared = 0;
    for (const auto& entry : fs::directory_iterator(corpus / "aaf" / "libaaf" / "expected")) {
        const auto dumpName = entry.path().filename().string();
        // "X.aaf.expected" becomes "X.aaf", which names the file to open, and then "X", the key
        // for the explained differences.
        const auto aafName = dumpName.substr(0, dumpName.size() - std::string(".expected").size());
        const auto stem = fs::path(aafName).stem().string();
        SCOPED_TRACE(aafName);
        const auto dump = readDump(entry.path());
        const auto file = AAFFile::open(aafDir(corpus) / aafName);
        // Checked before the skip below, so files with explained differences still have their
        // format version compared.
        EXPECT_EQ(file.formatVersion(), dump.formatVersion);
        if (explainedDifferences().contains(stem) || dump.sampleRate <= 0) continue;

        AAFClipParser parser;
        // Set before tracks() is called, so that positions come out in the same samples as the
        // dump's.
        parser.sampleRate = dump.sampleRate;
        std::vector<AAFClipParser::Track> audio;
        // The dump lists audio tracks only, so video tracks are dropped to make index t mean the
        // same track on both sides.
        for (auto& track : parser.tracks(*timeline(file)))
            if (!track.isVideo) audio.push_back(std::move(track));
        // Both lists are indexed together below, so a difference in size has to stop the test
        // here.
        ASSERT_EQ(audio.size(), dump.audioTracks.size());
        for (std::size_t t = 0; t < audio.size(); ++t) {
            ASSERT_EQ(audio[t].clips.size(), dump.audioTracks[t].size()) << "track " << t;
            for (std::size_t c = 0; c < audio[t].clips.size(); ++c) {
                const auto& ours = audio[t].clips[c];
                const auto& theirs = dump.audioTracks[t][c];
                SCOPED_TRACE(::testing::Message() << "track " << t << " clip " << c << " " << theirs);
                // The parser counts from the start of the composition. With a composition start of
                // 172800000, our 96000 becomes 172896000, and a dump value one sample to either
                // side is accepted.
                EXPECT_NEAR(ours.startPosition + dump.compositionStart, theirs.start, 1);
                EXPECT_NEAR(ours.duration, theirs.length, 1);
                EXPECT_NEAR(ours.sourceIn, theirs.sourceOffset, 1);
            }
        }
        ++compared;
    }
    // Skipped dumps do not count, so a growing list of explanations cannot quietly empty this
    // test.
    EXPECT_GE(compared, 30u) << "dumps compared clip by clip";
}

// Truncated and byte-damaged copies of real files either open and read (leniently) or fail with
// the reader's own error; nothing else escapes and nothing crashes.
TEST(CorpusTest, damagedCopiesFailCleanly) {
    KADRO_REQUIRE_CORPUS(corpus);
    // A fixed seed repeats the same damage on each run with a given standard library. The
    // generator is shared by all files, so adding or reordering names changes the damage done to
    // later ones.
    std::mt19937 random(20261216);
    for (const auto* name : {"DR_Mono_Clip_Positioning.aaf", "MC_Fades.aaf", "PT_Fades.aaf", "PR_AIFF_Internal.aaf"}) {
        std::ifstream in(aafDir(corpus) / name, std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        const Bytes original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Ensures that the fixed cut lengths below fit inside the file and that the range starting
        // at 512 is valid.
        ASSERT_GT(original.size(), 4096u);
        std::vector<Bytes> copies;
        // A compound file's header takes 512 bytes, so the cuts fall at nothing, one byte short of
        // the header, exactly the header and a little beyond it, then deep in the file and one
        // byte before its end.
        for (const std::size_t size : {std::size_t{0}, std::size_t{511}, std::size_t{512}, std::size_t{1000},
                                       original.size() / 3, original.size() / 2, original.size() - 1})
            copies.emplace_back(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(size));
        for (int round = 0; round < 40; ++round) {
            Bytes damaged = original;
            // The first 20 rounds may hit any byte, header included. The other 20 leave the first
            // 512 bytes intact, so that the damage reaches the code behind the header checks.
            std::uniform_int_distribution<std::size_t> at(round < 20 ? 0 : 512, damaged.size() - 1);
            // The mask is 1 to 255, never 0, so each hit changes its byte; only a second hit on
            // the same position could restore it.
            for (int flips = 0; flips < 24; ++flips) damaged[at(random)] ^= static_cast<std::uint8_t>(1 + random() % 255);
            copies.push_back(std::move(damaged));
        }
        std::size_t failed = 0;
        for (const auto& bytes : copies) {
            // Opening and reading are both inside the try, as damage may show up only when a later
            // structure is read. Any other exception type is not caught here and fails the test.
            try {
                const AAFFile file(std::make_shared<const CFBFile>(std::make_shared<morvane::testing::MemorySource>(bytes)));
                readEverything(file);
            } catch (const morvane::AAFParseError&) {
                ++failed;
            }
        }
        // Only a lower bound over the 47 copies, because whether a given damaged copy opens
        // depends on which bytes were hit.
        EXPECT_GE(failed, 3u) << name << ": the shortest copies cannot open";
    }
}
