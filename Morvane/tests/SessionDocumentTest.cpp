/*
 * Checks the JSON session document that SessionDocument builds from tracks, facts and extracted
 * essence, and the writer beneath it. The helpers make clips and tracks by hand and use an engine
 * over an empty AAF, so documentFor gives the parsed document and textFor its raw text, for what
 * parsing would hide. Some tests call DocumentTiming directly and then look for the same labels in
 * the document. The last tests hold PrettyJSONWriter and TextMembers to the exact bytes of
 * nlohmann's dump for the same values, ending with whole documents from made-up tracks and corpus
 * files.
 */
#include "Morvane/Session/SessionDocument.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/SessionTimecodeTable.h"
#include "Morvane/Session/DocumentMembers.h"
#include "Morvane/Models/AAFSessionFields.h"
#include "Morvane/Session/DocumentReadBack.h"
#include "Morvane/Session/DocumentTiming.h"
#include "Morvane/Session/PrettyJSONWriter.h"
#include "Morvane/Session/TextMembers.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "Morvane/tests/DocumentText.h"
#include "Morvane/tests/SessionEngineTestFile.h"
#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace morvane {
namespace {

using namespace testing;
using namespace testing::engine;

// A clip with neither mob ID nor source file, so a test adds just the reference it is about. The
// default length is one second at 48000.
Clip clipNamed(std::string name, std::int64_t start = 0, std::int64_t duration = 48000) {
    Clip c;
    c.name = std::move(name);
    c.startPosition = start;
    c.duration = duration;
    return c;
}

Track track(std::string name, std::vector<Clip> clips, bool video = false) {
    Track t;
    t.name = std::move(name);
    t.clips = std::move(clips);
    t.isVideo = video;
    return t;
}

// The pointer looks into the argument, so the optional has to outlive the document that uses it.
// An empty optional becomes null, meaning that no essence was extracted.
const EssenceContext* contextOf(const std::optional<EssenceContext>& essence) {
    return essence ? &*essence : nullptr;
}

// The engine holds an empty AAF, so what appears in the text comes from the tracks, facts and
// essence passed in. The path need not exist; it supplies the session name and source_aaf.
std::string textFor(const std::vector<Track>& tracks, SessionFacts facts = {},
                    const std::optional<EssenceContext>& essence = {},
                    const std::filesystem::path& aaf = "/nowhere/test.aaf") {
    const AAFSessionEngine engine(aafFile(fileRoot({})), aaf);
    return SessionDocument(engine, facts, tracks, contextOf(essence)).text();
}

// Parsing throws on malformed text, so each test that uses this also checks the syntax. It loses
// spacing and key order, though; tests about those use textFor.
Json documentFor(const std::vector<Track>& tracks, SessionFacts facts = {}, const std::optional<EssenceContext>& essence = {},
                 const std::filesystem::path& aaf = "/nowhere/test.aaf") {
    return Json::parse(textFor(tracks, facts, essence, aaf));
}

TEST(SessionDocumentTest, EmptySession) {
    const auto doc = documentFor({});
    // The five are aaf_metadata, session_info, summary, tracks and video_tracks.
    EXPECT_EQ(doc.size(), 5u);
    EXPECT_EQ(doc["tracks"], Json::array());
    EXPECT_EQ(doc["video_tracks"], Json::array());
    EXPECT_EQ(doc["session_info"]["duration_seconds"], 0.0);
    EXPECT_EQ(doc["session_info"]["duration_timecode"], "00:00:00:00");
    EXPECT_EQ(doc["session_info"]["name"], "test");
    EXPECT_EQ(doc["session_info"]["source_aaf"], "/nowhere/test.aaf");
    // Compared as a whole object, so a key added to or dropped from the summary fails here, not
    // only a changed value.
    EXPECT_EQ(doc["summary"], (Json{{"total_audio_tracks", 0},
                                    {"total_video_tracks", 0},
                                    {"total_clips", 0},
                                    {"total_clip_pieces", 0},
                                    {"total_video_clips", 0},
                                    {"total_extracted_files", 0},
                                    {"essence_files_matched_to_clips", 0},
                                    {"total_embedded_essence_files", 0},
                                    {"output_directory", ""},
                                    {"all_files_trimmed", false}}));
    // The date is the current time, so only its form is checked: date, T, time to the second and Z
    // make 20 characters.
    const auto date = doc["session_info"]["extraction_date"].get<std::string>();
    EXPECT_EQ(date.size(), 20u);
    EXPECT_EQ(date.back(), 'Z');
}

// Audio clip names that occur more than once are numbered across tracks in order, so the third
// "Dialog" is Dialog-03 although it sits on the second track. A name used once, like "Music",
// stays bare, and an empty name becomes "Unnamed" before counting.
TEST(SessionDocumentTest, ClipAndTrackNaming) {
    const auto doc = documentFor({track("A1", {clipNamed("Dialog"), clipNamed("Dialog"), clipNamed(""), clipNamed("Music")}),
                                  track("A1", {clipNamed("Dialog"), clipNamed("")}),
                                  track("A1", {clipNamed("V1")}, true),
                                  track("A1.1", {}),
                                  track("A1", {clipNamed("V1")}, true)});
    const auto& a = doc["tracks"];
    std::vector<std::string> names;
    for (const auto& t : a)
        for (const auto& c : t["clips"]) names.push_back(c["clip_name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Dialog-01", "Dialog-02", "Unnamed-01", "Music", "Dialog-03", "Unnamed-02"}));
    EXPECT_EQ(a[0]["clips"][0]["original_clip_name"], "Dialog");
    EXPECT_EQ(a[0]["clips"][2]["original_clip_name"], "Unnamed");
    EXPECT_EQ(a[0]["track_name"], "A1");
    EXPECT_EQ(a[1]["track_name"], "A1.1");
    EXPECT_EQ(a[2]["track_name"], "A1.1.1"); // "A1.1" was already produced for the second "A1"
    EXPECT_EQ(a[2]["track_index"], 2);
    const auto& v = doc["video_tracks"];
    EXPECT_EQ(v[0]["track_name"], "A1");
    EXPECT_EQ(v[1]["track_name"], "A1.1");
    // Video clips are not numbered: two of them are called "V1" and the name stays as it is.
    EXPECT_EQ(v[0]["clips"][0]["clip_name"], "V1");
    EXPECT_EQ(v[0]["clips"][0]["source_file"], "V1.mp4");
    // total_clips counts audio clips only; the two video clips have a total of their own.
    EXPECT_EQ(doc["summary"]["total_clips"], 6);
    EXPECT_EQ(doc["summary"]["total_video_clips"], 2);
}

TEST(SessionDocumentTest, TrackNamesNeverRepeatAnyNameProduced) {
    using Names = std::vector<std::string>;
    // A repeated name takes the lowest suffix that no given or produced name holds. In the fourth
    // row the second A1 becomes A1.1, the third skips A1.2 because a track already has it and
    // becomes A1.3, and the repeated A1.2 becomes A1.2.1.
    const std::pair<Names, Names> cases[] = {
        {{"A1", "A1", "A1"}, {"A1", "A1.1", "A1.2"}},
        {{"A1", "A1", "A1.1"}, {"A1", "A1.1", "A1.1.1"}},   // the original name comes later
        {{"A1.1", "A1", "A1"}, {"A1.1", "A1", "A1.2"}},     // ... or earlier
        {{"A1", "A1.2", "A1", "A1", "A1.2"}, {"A1", "A1.2", "A1.1", "A1.3", "A1.2.1"}},
        {{"", "", "x"}, {"", ".1", "x"}},
    };
    for (const auto& [given, expected] : cases) {
        std::vector<Track> tracks;
        for (const auto& name : given) tracks.push_back(track(name, {}));
        // The same names go in again as video tracks, after the audio ones, and must come out just
        // the same.
        for (const auto& name : given) tracks.push_back(track(name, {}, true));
        const auto doc = documentFor(tracks);
        Names audio, video;
        for (const auto& t : doc["tracks"]) audio.push_back(t["track_name"]);
        for (const auto& t : doc["video_tracks"]) video.push_back(t["track_name"]);
        EXPECT_EQ(audio, expected);
        EXPECT_EQ(video, expected); // counted separately from the audio names
    }
}

TEST(SessionDocumentTest, WideNumbering) {
    // The number is as wide as the count needs, with two digits at least: 120 clips give D-001 to
    // D-120, where three gave Dialog-01 to Dialog-03.
    std::vector<Clip> clips(120, clipNamed("D"));
    const auto doc = documentFor({track("A", clips)});
    EXPECT_EQ(doc["tracks"][0]["clips"][0]["clip_name"], "D-001");
    EXPECT_EQ(doc["tracks"][0]["clips"][119]["clip_name"], "D-120");
}

TEST(SessionDocumentTest, StartOffsetAndTimecodes) {
    SessionFacts facts;
    facts.sampleRate = 48000;
    // With an edit rate for the timecode slot, the start is counted in frames: 90000 / 25 = 3600
    // s, an hour.
    facts.tcSlotEditRate = 25;
    facts.timecodeStartFrames = 90000;
    auto doc = documentFor({track("A", {clipNamed("x", 0)})}, facts);
    EXPECT_EQ(doc["tracks"][0]["clips"][0]["timeline_start_timecode"], "01:00:00:00");

    // Without that rate the start comes from the label instead, although timecodeStartFrames is
    // still set.
    facts.tcSlotEditRate = 0;
    facts.timecodeStart = "01:00:00:12";
    doc = documentFor({track("A", {clipNamed("x", 0)})}, facts);
    EXPECT_EQ(doc["tracks"][0]["clips"][0]["timeline_start_timecode"], "01:00:00:12");
    // (3600 * 25 + 12) frames of 1920 samples make 90012 * 1920 = 172823040.
    EXPECT_EQ(DocumentTiming::tcToSamples("01:00:00:12", 48000, 25), 172'823'040);

    // A sample belongs to the frame it falls in: 1.5 s at 29.97 is 44.955 frames, so frame 44,
    // which is one second and 14 frames when 30 are counted to the second. Rounding would give 15.
    EXPECT_EQ(DocumentTiming::samplesToTimecode(72000, 48000, 29.97), "00:00:01:14");
    // A sample rate of zero gives the zero label and no division by it.
    EXPECT_EQ(DocumentTiming::samplesToTimecode(72000, 0, 25), "00:00:00:00");
    // Hours run on past 24 and do not wrap to the next day.
    EXPECT_EQ(DocumentTiming::samplesToTimecode(48000LL * 3600 * 30, 48000, 25), "30:00:00:00");
    // A label with too few or too many fields, or with a field that is not a number, counts as 0
    // samples.
    for (const char* text : {"01:00:00", "1:2:3:4:5", "01:xx:00:00"})
        EXPECT_EQ(DocumentTiming::tcToSamples(text, 48000, 25), 0) << text;
    // A label's first sample is the nearest one (truncation read 29.97's frame 1 a sample early), a label
    // counts frames at the nominal rate (01:00:00:12 at 23.976 is frame 86 412, 3604.104 s), and a
    // drop-frame label counts as one where the rate drops (it read as 0 before).
    struct StartCase {
        const char* label;
        double fps;
        std::int64_t sampleRate, samples;
    };
    // The rate is used as given, 29.97 and not 30000/1001: 00:01:00;02 is frame 1800, and 1800 *
    // 48000 / 29.97 = 2882882.88 rounds to 2882883. At 59.94 four labels are dropped a minute, so
    // 00:31:00;04 is 111604 - 28 * 4 = 111492 frames. Semicolons at 25 fps drop nothing.
    for (const auto& c :
         {StartCase{"01:00:00:12", 23.976, 48000, 172996997}, StartCase{"00:00:00:01", 24, 48000, 2000},
          StartCase{"01;00;00;00", 25, 48000, 172800000}, StartCase{"00:00:00:01", 29.97, 48000, 1602},
          StartCase{"00:01:00;02", 29.97, 48000, 2882883}, StartCase{"00:31:00;04", 59.94, 96000, 178565766},
          StartCase{"00:00:00:02", 119.88, 48000, 801}}) {
        EXPECT_EQ(DocumentTiming::tcToSamples(c.label, c.sampleRate, c.fps), c.samples)
            << c.label << " at " << c.fps;
        // samplesToTimecode is given a rate but no drop-frame flag, so only labels written with
        // colons can be expected to come back unchanged.
        if (std::string_view(c.label).find(';') == std::string_view::npos)
            EXPECT_EQ(DocumentTiming::samplesToTimecode(c.samples, c.sampleRate, c.fps), c.label) << c.fps;
    }
    // Extreme values saturate instead of ending the process.
    facts.tcSlotEditRate = 1e-300;
    // 90000 frames at this rate would be about 9e304 seconds, far beyond what 64-bit samples hold,
    // and the clip's start and length are at the limit as well. No particular label is expected,
    // only that there is one.
    doc = documentFor({track("A", {clipNamed("x", INT64_MAX, INT64_MAX)})}, facts);
    EXPECT_TRUE(doc["tracks"][0]["clips"][0]["timeline_start_timecode"].is_string());
}

// An AAF's start timecode without a timecode slot's edit rate counts as its timecode does, far from zero too.
TEST(SessionDocumentTest, AStartTimecodeCountsFramesAtTheNominalRate) {
    for (const auto& c : kadro::testing::sessionTimecodeCases()) {
        SCOPED_TRACE(c.name());
        EXPECT_EQ(DocumentTiming::tcToSamples(c.label, c.sampleRate, c.frameRate), c.fromZero);
        // Drop-frame labels are left out of this direct way back, but not of the document check
        // below, where the facts carry the drop-frame flag.
        if (!c.dropFrame)
            EXPECT_EQ(DocumentTiming::samplesToTimecode(c.fromZero, c.sampleRate, c.frameRate), c.label);
        SessionFacts facts;
        facts.sampleRate = c.sampleRate;
        facts.timecodeRate = c.frameRate;
        facts.timecodeDropFrame = c.dropFrame;
        facts.timecodeStart = c.label;
        // Zero makes the document use the start label and timecodeRate. The clip starts at sample
        // 0, so its timecode has to be that very label.
        facts.tcSlotEditRate = 0;
        const auto doc = documentFor({track("A", {clipNamed("x", 0)})}, facts);
        EXPECT_EQ(doc["tracks"][0]["clips"][0]["timeline_start_timecode"], c.label);
    }
}

// Goes through the two kinds of media reference: a clip that only names a file, and one whose mob
// ID has an extracted file in the essence map.
TEST(SessionDocumentTest, ExternalAndEmbeddedClips) {
    Clip external = clipNamed("a", 0);
    external.sourceFileName = "a.wav";
    SessionFacts facts;
    facts.timecodeStartFrames = 90000;
    auto doc = documentFor({track("A", {external})}, facts);
    const auto& clip = doc["tracks"][0]["clips"][0];
    EXPECT_EQ(clip["media_reference_type"], "ExternalReference");
    // The note repeats the clip's timeline position. 90000 start frames read as one hour, so the
    // default facts count 25 frames a second.
    EXPECT_EQ(clip["pro_tools_import"]["notes"], "External media file required: a.wav, place at 01:00:00:00");
    EXPECT_EQ(clip["original_media_paths"], Json{"a.wav"});
    // Missing values come in two forms: mob_id and source_channel stay as null, while metadata and
    // the merged members are left out altogether. The count of 21 fixes that set of keys.
    EXPECT_EQ(clip["mob_id"], nullptr);
    EXPECT_EQ(clip["source_channel"], nullptr);
    EXPECT_FALSE(clip.contains("metadata"));
    EXPECT_FALSE(clip.contains("merged_mob_ids"));
    EXPECT_FALSE(clip.contains("merged_clip_ranges"));
    EXPECT_EQ(clip.size(), 21u);

    // With an essence file on disk whose bext overrides the clip's own scene.
    const auto dir = std::filesystem::path(::testing::TempDir()) / "sessionjson-out";
    std::filesystem::create_directories(dir);
    const auto file = dir / "essence_001_X.wav";
    {
        // A WAV with nothing but a bext chunk. The size bytes 5a 02 are 602, low byte first, and
        // must match the length of the body. The description is the first field, so its text goes
        // at offset 0. The strings hold zero bytes, which is why their lengths are passed
        // explicitly.
        std::string bextBody(602, '\0');
        const std::string description = "zSCENE=14";
        bextBody.replace(0, description.size(), description);
        std::string bytes = std::string("RIFF\0\0\0\0WAVEbext", 16) + std::string("\x5a\x02\0\0", 4) + bextBody;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the document reads it.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    Clip embedded = clipNamed("b", 0);
    embedded.mobID = "m1";
    // SCENE is also in the file's bext, with 14, and the file's value wins; Note is only here and
    // is kept.
    embedded.metadata = std::map<std::string, std::string>{{"SCENE", "12"}, {"Note", "n"}};
    embedded.mergedClipRanges = std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 48000}, {96000, 144000}};
    EssenceContext essence;
    // The clip counts as embedded because its mob ID is found in this map.
    essence.essenceMap["m1"] = file;
    essence.outputDirPath = dir.string();
    doc = documentFor({track("A", {embedded})}, facts, essence);
    const auto& e = doc["tracks"][0]["clips"][0];
    EXPECT_EQ(e["media_reference_type"], "EmbeddedEssence");
    EXPECT_EQ(e["extracted_essence_file"], "essence_001_X.wav");
    EXPECT_EQ(e["extracted_essence_path"], file.string());
    EXPECT_EQ(e["pro_tools_import"]["notes"], "Embedded audio extracted from AAF, place at 01:00:00:00");
    EXPECT_EQ(e["metadata"]["SCENE"], "14");
    EXPECT_EQ(e["metadata"]["Note"], "n");
    EXPECT_EQ(e["merged_clip_ranges"], (Json{{0, 48000}, {96000, 144000}}));
    EXPECT_EQ(doc["summary"]["total_extracted_files"], 1);
    EXPECT_EQ(doc["summary"]["total_embedded_essence_files"], 1);
    EXPECT_EQ(doc["summary"]["output_directory"], dir.string());
}

// A merged file holds exactly its clip from its first sample; merged files are keyed by positions
// among all tracks, video ones too.
TEST(SessionDocumentTest, ClipsPlayingMergedFilesRecordOffsetZero) {
    const auto withSource = [](std::int64_t sourceIn) {
        Clip c = clipNamed("c");
        c.mobID = "m";
        c.sourceIn = sourceIn;
        return c;
    };
    EssenceContext essence;
    essence.essenceMap["m"] = "/o/essence.wav";
    // Track 2 is "B" only if the video track is counted; among audio tracks alone it would be 1.
    // The entry for {0, 0} belongs to the video clip and must not reach the first clip of "A",
    // which is the first audio track.
    essence.mergedFiles = {{TrackClip{2, 1}, "/o/essence_merged_000_x.wav"}, {TrackClip{0, 0}, "/o/v.wav"}};
    const auto doc = documentFor({track("V", {clipNamed("v")}, true), track("A", {withSource(700)}),
                                  track("B", {withSource(800), withSource(900)})},
                                 {}, essence);
    std::vector<std::pair<std::string, std::int64_t>> got;
    for (const auto& t : doc["tracks"])
        for (const auto& c : t["clips"])
            got.emplace_back(c["extracted_essence_path"], c["pro_tools_import"]["source_offset_samples"]);
    // Only the last clip plays a merged file, so its source offset of 900 becomes 0. The other two
    // play the shared file and keep 700 and 800.
    EXPECT_EQ(got,
              (std::vector<std::pair<std::string, std::int64_t>>{
                  {"/o/essence.wav", 700}, {"/o/essence.wav", 800}, {"/o/essence_merged_000_x.wav", 0}}));
}

// Cut files are keyed by place among the audio tracks; their clips play them whole, from sample 0.
TEST(SessionDocumentTest, CutFilesPointTheirClipsAtThemAndMarkTheSession) {
    Clip played = clipNamed("c");
    played.mobID = "m";
    played.sourceIn = 700;
    EssenceContext essence;
    essence.essenceMap["m"] = "/o/essence.wav";
    const std::vector<Track> tracks = {track("V", {clipNamed("v")}, true), track("A", {played, played})};
    const auto untrimmed = documentFor(tracks, {}, essence);
    // Track 0 is "A" here, though it stands second in the list: the video track before it is not
    // counted, unlike in the keys of merged files.
    essence.cutFiles = {{TrackClip{0, 1}, "/o/essence_t0c1.wav"}};
    const auto doc = documentFor(tracks, {}, essence);

    const auto& cut = doc["tracks"][0]["clips"][1];
    EXPECT_EQ(cut["extracted_essence_path"], "/o/essence_t0c1.wav");
    EXPECT_EQ(cut["extracted_essence_file"], "essence_t0c1.wav");
    EXPECT_EQ(cut["is_trimmed"], true);
    EXPECT_EQ(cut["pro_tools_import"]["source_offset_samples"], 0);
    EXPECT_EQ(cut["pro_tools_import"]["import_full_file"], true);
    // The neighbouring clip has no cut file and must be exactly as it was without any, offset 700
    // included.
    EXPECT_EQ(doc["tracks"][0]["clips"][0], untrimmed["tracks"][0]["clips"][0]);
    EXPECT_EQ(untrimmed["tracks"][0]["clips"][1]["pro_tools_import"]["source_offset_samples"], 700);
    // One cut file is enough to mark the session as trimmed, even though the other clip still
    // plays the whole essence.
    EXPECT_EQ(doc["summary"]["all_files_trimmed"], true);
    EXPECT_EQ(doc["session_info"]["trimmed_audio_files"], true);
    EXPECT_EQ(untrimmed["summary"]["all_files_trimmed"], false);

    // The record from payload() is built apart from the text and has to name the same cut file.
    const AAFSessionEngine engine(aafFile(fileRoot({})), "/nowhere/test.aaf");
    EXPECT_EQ(SessionDocument(engine, {}, tracks, &essence).payload().tracks[0].clips[1].extractedEssencePath,
              "/o/essence_t0c1.wav");
}

TEST(SessionDocumentTest, SessionEndTakesEachTracksLastClip) {
    // The first clip ends at 480000, but the last one in the list ends at 96000 + 48000 = 144000,
    // and that over 48000 is the 3.0 s expected.
    const auto doc = documentFor({track("A", {clipNamed("long", 0, 480000), clipNamed("short", 96000, 48000)})});
    EXPECT_EQ(doc["session_info"]["duration_seconds"], 3.0);
}

TEST(SessionDocumentTest, WrittenWithPlainSlashes) {
    // Searched as raw text because parsing would hide both points: an escaped slash reads back as
    // a plain one, and a parsed object is sorted whatever order it was written in.
    const auto text = textFor({}, {}, {}, "/a/b/c.aaf");
    EXPECT_NE(text.find("\"/a/b/c.aaf\""), std::string::npos);
    EXPECT_LT(text.find("\"aaf_metadata\""), text.find("\"session_info\""));
}

// Members written by the document's writer are the pretty-printed text of the same values: texts long
// enough to be checked sixteen bytes at a time with each kind of escape on either side of a block,
// the extremes of each kind of number, and members given out of order or twice.
TEST(SessionDocumentTest, WrittenMembersAreTheirValuesDumpedText) {
    std::vector<std::string> texts;
    for (const std::string escaped : {"\"", "\\", "\x01", "\x1f", "\x7f", "\xc3\xa9", "\xff"})
        for (const std::size_t at : {0, 15, 16, 17, 31, 32})
            texts.push_back(std::string(at, 'a') + escaped + std::string(20, 'b'));
    texts.push_back(std::string(48, 'p'));
    texts.push_back("");
    const std::int64_t smallest = INT64_MIN, largest = INT64_MAX, minusOne = -1;
    const std::uint64_t widest = UINT64_MAX;
    const std::uint8_t byte = 200;
    const int zero = 0;
    const bool yes = true, no = false;
    const double tenth = 0.1, huge = 1e300, whole = 2.0;
    const std::string first = "first", last = "last";
    DocumentMembers<TextMembers> members;
    Json expected = Json::object();
    std::vector<std::string> keys;
    // Counting from 100 keeps the numbers at three digits, so sorting by text agrees with sorting
    // by number. The reversed loop below is then truly the opposite of the sorted order.
    for (std::size_t k = 0; k < texts.size(); ++k) keys.push_back("text " + std::to_string(100 + k));
    // Reversed, so every member is moved by the sort.
    for (std::size_t k = texts.size(); k-- > 0;) {
        members.add(keys[k], texts[k]);
        expected[keys[k]] = texts[k];
    }
    // Puts a value into the members and into the expected object together, so the two cannot drift
    // apart. The values are named locals that live until the members are written below.
    const auto number = [&](const char* key, const auto& value) {
        members.add(key, value);
        expected[key] = value;
    };
    number("n smallest", smallest);
    number("n largest", largest);
    number("n minus one", minusOne);
    number("n widest", widest);
    number("n byte", byte);
    number("n zero", zero);
    number("b yes", yes);
    number("b no", no);
    number("d tenth", tenth);
    number("d huge", huge);
    number("d whole", whole);
    // When a key is added twice the later value counts, and the key is written once, as with
    // assignment to a JSON object.
    members.add("again", first);
    members.add("again", last);
    expected["again"] = last;
    std::string text;
    PrettyJSONWriter writer(text);
    TextMembers::object(writer, [&members](TextMembers& out) { members.write(out); });
    // These arguments ask dump for an indent of two spaces, non-ASCII text left unescaped, and
    // invalid UTF-8 replaced; without the last one dump would throw on the \xff text.
    EXPECT_EQ(text, expected.dump(2, ' ', false, Json::error_handler_t::replace));
}

// The writer's own nesting is dump's at every depth, past the deepest indent it keeps at hand too: keys
// that need escapes, numbers that are not finite, empty containers and whole JSON values inside.
TEST(SessionDocumentTest, WriterNestsAsDumpDoes) {
    const Json inner = {{"a", Json::array({1, "two", nullptr})}, {"b", Json::object()}};
    for (const int depth : {1, 3, 130}) {
        std::string text;
        PrettyJSONWriter writer(text);
        Json expected = Json::array({Json::object(), Json::array(), inner, std::nan(""), nullptr});
        // Each round wraps what was built so far in another object. Its keys are already in sorted
        // order, which matters because the writer puts out keys in the order it is told.
        for (int level = 0; level < depth; ++level) expected = {{"k\"ey\n", expected}, {"z", -HUGE_VAL}};
        // A std::function because the lambda calls itself. A "z" key marks a wrapping level, so
        // the recursion goes down through "k\"ey\n" until it meets the array in the middle.
        std::function<void(const Json&)> write = [&](const Json& value) {
            if (value.is_object() && value.contains("z")) {
                writer.openObject();
                writer.key("k\"ey\n");
                write(value["k\"ey\n"]);
                writer.key("z");
                writer.number(-HUGE_VAL);
                writer.closeObject();
                return;
            }
            // The innermost array is written out by hand and not from value, so these calls must
            // follow the elements of the array built above, in the same order.
            writer.openArray();
            writer.openObject();
            writer.closeObject();
            writer.openArray();
            writer.closeArray();
            writer.value(inner);
            // JSON has no form for NaN or infinity; dump writes them as null, and number() has to
            // do the same.
            writer.number(std::nan(""));
            writer.value(nullptr);
            writer.closeArray();
        };
        write(expected);
        EXPECT_EQ(text, expected.dump(2, ' ', false, Json::error_handler_t::replace)) << depth;
    }
}

// The text goes after what the string held, whatever room was reserved for it: none, too little
// (it grows many times past its reserve), or far more than it takes (none of it is left over).
TEST(SessionDocumentTest, WriterAppendsToTheStringAndEndsItWithTheText) {
    Json expected = Json::array();
    for (int i = 0; i < 20000; ++i) expected.push_back("clip " + std::to_string(i));
    const auto dumped = expected.dump(2, ' ', false, Json::error_handler_t::replace);
    // The text takes about 300 kB, so 100 bytes are outgrown many times over, while 8 MiB leaves
    // most of the room unused.
    for (const std::size_t reserved : {std::size_t{0}, std::size_t{100}, std::size_t{8} << 20}) {
        std::string text = "held ";
        {
            PrettyJSONWriter writer(text);
            writer.reserve(reserved);
            writer.openArray();
            for (const auto& element : expected) writer.text(element.get<std::string>());
            writer.closeArray();
            // Checked while the writer still exists and again after it is gone: the string must be
            // complete once the outermost array is closed, and destruction must neither add nor
            // cut anything.
            EXPECT_EQ(text, "held " + dumped) << reserved;
        }
        EXPECT_EQ(text, "held " + dumped) << reserved;
    }
}

// A one-member object keyed and valued by `text`: as the writer writes it, and as dump does.
std::pair<std::string, std::string> writtenAndDumped(const std::string& text) {
    std::string written;
    {
        PrettyJSONWriter writer(written);
        writer.openObject();
        writer.key(text);
        writer.text(text);
        writer.closeObject();
    }
    // A list holding one pair whose first part is a string becomes an object with a single member,
    // not an array.
    const Json expected = {{text, text}};
    return {written, expected.dump(2, ' ', false, Json::error_handler_t::replace)};
}

// Keys and texts are checked and copied a word or sixteen bytes at a time: each length up to a few
// chunks, with a byte dump escapes (or cannot take as UTF-8) at every place, is written as dump writes it.
TEST(SessionDocumentTest, WriterEscapesTextsOfEveryLengthAsDumpDoes) {
    for (const char odd : {'"', '\\', '\x1f', '\x7f', '\x80', '\n'})
        for (std::size_t size = 0; size <= 40; ++size)
            for (std::size_t at = 0; at <= size; ++at) {
                // When at equals size no byte is replaced, so for each length the plain text is
                // tested too, the empty one included.
                std::string text(size, 'k');
                if (at < size) text[at] = odd;
                const auto [written, dumped] = writtenAndDumped(text);
                // An ASSERT, so the first mismatch ends the test and does not repeat itself over
                // thousands of combinations.
                ASSERT_EQ(written, dumped) << size << " " << at << " " << int(odd);
            }
}

// Text beyond ASCII is written as it stands only when it is well-formed UTF-8: every other byte
// sequence (overlong, surrogate, past U+10FFFF, cut short, stray) is replaced as dump replaces it.
TEST(SessionDocumentTest, WriterWritesWellFormedUTF8AsItStands) {
    const std::vector<std::string> pieces{"\u00e9",         "\u65e5\u672c",  "\U0001F600",     "\x7f",
                                          "\xc0\x80",      "\xc1\xbf",      "\xe0\x80\x80", "\xe0\x9f\xbf",
                                          "\xed\xa0\x80", "\xed\x9f\xbf", "\xf0\x8f\xbf\xbf",
                                          "\xf4\x90\x80\x80", "\xf4\x8f\xbf\xbf", "\xf5\x80\x80\x80",
                                          "\xe3\x81",      "\x80",           "\xef\xbf\xbf", "\xc3\xa9\""};
    for (const auto& piece : pieces)
        for (const auto& text : {piece, "ab" + piece, piece + "cd", "x" + piece + piece + "y"}) {
            const auto [written, dumped] = writtenAndDumped(text);
            EXPECT_EQ(written, dumped) << text;
        }
}

// The text written clip by clip is the pretty-printed, key-sorted text of the value it holds, byte for
// byte: made-up tracks with every kind of clip key, then every corpus AAF's own tracks.
TEST(SessionDocumentTest, TextWrittenClipByClipIsItsValuesSortedText) {
    // A fixed time, because the same document is built several times below and its extraction date
    // has to be equal in each.
    const SessionDocument::Clock::time_point now{std::chrono::seconds(1700000000)};
    const auto sameText = [&](const AAFSessionEngine& engine, const SessionFacts& facts, const std::vector<Track>& tracks,
                              const std::optional<EssenceContext>& essence) {
        const auto text = SessionDocument(engine, facts, tracks, contextOf(essence), now).text();
        // Parsing sorts the keys and drops the spacing, so printing the parsed value again gives
        // the same bytes only if the text was sorted and indented that way to begin with.
        return text == dumpedText(Json::parse(text));
    };
    Clip merged = clipNamed("take \"1\"\u00e9", 480, 960);
    merged.mobID = "m1";
    merged.sourceFileName = "take.wav";
    // The second value is not valid UTF-8; the text must still parse, so the bytes have to be
    // replaced on the way out.
    merged.metadata = std::map<std::string, std::string>{{"Scene", "12"}, {"bad", "\xff\xfe"}};
    merged.mergedMobIDs = std::vector<std::string>{"m1", "m2"};
    merged.mergedClipRanges = std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 480}};
    Track channelled = track("B", {clipNamed("b"), clipNamed("b", 48000)});
    channelled.channel = "left";
    EssenceContext essence;
    essence.essenceMap["m1"] = "/out/essence_001.wav";
    essence.outputDirPath = "/out";
    const std::vector<Track> madeUp = {track("A", {merged, clipNamed("")}), track("Empty", {}), channelled,
                                       track("V", {clipNamed("picture")}, true), track("A", {clipNamed("a")})};
    const AAFSessionEngine bare(aafFile(fileRoot({})), "/nowhere/test.aaf");
    EXPECT_TRUE(sameText(bare, {}, {}, std::nullopt)) << "an empty session";
    EXPECT_TRUE(sameText(bare, {}, madeUp, std::nullopt));
    EXPECT_TRUE(sameText(bare, {}, madeUp, essence)) << "with embedded essence";
    essence.mergedFiles = {{TrackClip{0, 0}, "/out/essence_merged_000.wav"}};
    // Counted among audio tracks, 2 is "B", since the empty track has a place of its own and the
    // video track comes later. Its second clip is the one that gets the cut file.
    essence.cutFiles = {{TrackClip{2, 1}, "/out/b_t2c1.wav"}};
    EXPECT_TRUE(sameText(bare, {}, madeUp, essence)) << "with merged and cut files";

    // An extraction's text and record are those of the document with its members beside.
    const Json warnings = {{"extraction_warnings", {{"total_clips", 5}}}};
    auto document = Json::parse(SessionDocument(bare, {}, madeUp, &essence, now).text());
    // The record made directly must equal the one decoded from the text, so a member that only one
    // of the two ways fills in is noticed.
    EXPECT_EQ(SessionDocument(bare, {}, madeUp, &essence, now).payload(),
              DocumentReadBack::decoded<AAFSessionPayload>(document));
    // The extra member is merged into the parsed document and sorted among the others;
    // text(warnings) has to place it in the same spot while writing.
    document.update(warnings);
    EXPECT_EQ(SessionDocument(bare, {}, madeUp, &essence, now).text(warnings), dumpedText(document));

    const auto corpus = kadro::testing::corpusDir();
    // Skipping ends the test here, after the made-up documents have been checked, so those checks
    // run without a corpus too.
    if (corpus.empty()) GTEST_SKIP() << "corpus not found (set KADRO_CORPUS_DIR)";
    std::size_t compared = 0;
    for (const auto& file : kadro::testing::corpusFiles(corpus / "aaf" / "libaaf", ".aaf")) {
        try {
            const auto engine = NativeAAFValidator::makeEngine(file);
            const auto facts = engine.sessionFacts();
            const auto tracks = engine.parseTracks(facts, engine.mobMaps());
            EXPECT_TRUE(sameText(engine, facts, tracks, std::nullopt)) << file;
            ++compared;
        } catch (const std::exception&) {
            // Damaged corpus files give no document either way.
        }
    }
    // Files that throw are passed over and not counted, so this lower bound keeps the test from
    // succeeding when hardly any file was compared.
    EXPECT_GT(compared, 40u);
}

} // namespace
} // namespace morvane
