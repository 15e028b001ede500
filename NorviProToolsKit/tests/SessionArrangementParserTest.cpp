/*
 * Checks how a session exported as text is read into tracks and their clips, with start, length
 * and source file. Exports from a corpus are compared by their counts, in both line-end forms,
 * while short texts written here pin down exact rows, times and paths. Smaller steps of the
 * parser, such as reading one time cell or turning a location into directories, are also called
 * directly. Texts whose times are in a form the parser does not support make it throw, and
 * refusal() turns that into a value to compare.
 */
#include "NorviProToolsKit/Errors/SessionTextError.h"
#include "NorviProToolsKit/SessionText/ProToolsSessionInfoParser.h"

#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>

using kadro::testing::ScratchFolder;
using norvi::protools::ProToolsSessionInfoParser;
using norvi::protools::SessionClipImport;
using norvi::protools::SessionTextError;
using norvi::protools::SessionTrackImport;
namespace fs = std::filesystem;

namespace norvi::protools {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// the printed type. Without it a failed comparison would show the clip in a form that is hard to
// read.
void PrintTo(const SessionClipImport& clip, std::ostream* out) {
    *out << "{" << clip.fileURL << ", " << clip.startTime << ", "
         << (clip.duration ? std::to_string(*clip.duration) : "none") << ", " << clip.sourceStart << ", \""
         << clip.clipName << "\", channel " << clip.channel << "}";
}
// The leading line break puts each track on a line of its own when a whole list is printed. The
// clips inside go through the function above.
void PrintTo(const SessionTrackImport& track, std::ostream* out) {
    *out << "\n\"" << track.name << "\": " << ::testing::PrintToString(track.clips);
}
} // namespace norvi::protools

namespace {

// Expects text with bare line feeds: one that already has "\r\n" would get a second carriage
// return.
std::string crlfText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::size_t clipCount(const std::vector<SessionTrackImport>& tracks) {
    std::size_t clips = 0;
    for (const auto& track : tracks)
        clips += track.clips.size();
    return clips;
}

// "TRACK NAME:" lines between the listing's title and the next title, counted straight off the text.
std::size_t listedTracks(const std::string& text) {
    std::istringstream in(text);
    std::size_t tracks = 0;
    bool inListing = false;
    for (std::string line; std::getline(in, line);) {
        // A title of any section sets the flag anew, so a markers listing after the tracks turns
        // counting off and its "TRACK NAME:" lines are not counted. The two phrases cover the
        // titles that end in a listing and those that end in a session list.
        if (line.find("L I S T I N G") != std::string::npos ||
            line.find("I N  S E S S I O N") != std::string::npos)
            inListing = line.starts_with("T R A C K  L I S T I N G");
        else if (inListing && line.starts_with("TRACK NAME:"))
            ++tracks;
    }
    return tracks;
}

// What each corpus export gives, read off the files: tracks in the listing, and the rows of every
// channel of each track (a further channel's rows follow two blank lines) whose clip is in the clip list (fades are not; two rows of the large session
// name clips its clip list lacks). Times in samples, feet+frames or bars|beats are refused.
struct CorpusExpectation {
    // When a refusal is expected, the test compares its kind and skips both counts.
    std::size_t tracks = 0;
    std::size_t clips = 0;
    std::optional<SessionTextError::Kind> refused;
};

const std::map<std::string, CorpusExpectation>& corpusExpectations() {
    using Kind = SessionTextError::Kind;
    // Keyed by file name without the extension. A corpus file that has no entry fails the test, so
    // a new export needs a row here.
    static const std::map<std::string, CorpusExpectation> table = {
        {"SessionText_EmptySession_23-976fps_DefaultExportOptions_PT2020.3", {0, 0, std::nullopt}},
        {"SessionText_ExtendedChars_TextEditFormat_PT2023.3", {0, 0, std::nullopt}},
        {"SessionText_ExtendedChars_UTF8Format_PT2023.3", {0, 0, std::nullopt}},
        {"SessionText_FPPFinal_23-976fps_DefaultExportOptions_PT2020.3", {51, 686, std::nullopt}},
        {"SessionText_MarkerRulersAndTrackMarkers_PT2023.12", {0, 0, std::nullopt}},
        {"SessionText_NewLinesAndTabs_DefaultExportOptions_PT2023.6", {0, 0, std::nullopt}},
        {"SessionText_OneOfEverything_23-976fps_DefaultExportOptions_PT2020.3", {5, 10, std::nullopt}},
        {"SessionText_Plugins_23-976fps_DefaultExportOptions_PT2020.3", {3, 0, std::nullopt}},
        {"SessionText_SimpleTest_23-976fps_DefaultExportOptions_PT2020.3", {1, 1, std::nullopt}},
        {"SessionText_TimeFormats_BarsBeats_PT2022.9", {0, 0, Kind::barsBeats}},
        {"SessionText_TimeFormats_BarsBeats_ShowSubframes_PT2022.9", {0, 0, Kind::barsBeats}},
        {"SessionText_TimeFormats_FeetFrames_PT2022.9", {0, 0, Kind::feetFrames}},
        {"SessionText_TimeFormats_FeetFrames_ShowSubframes_PT2022.9", {0, 0, Kind::feetFrames}},
        {"SessionText_TimeFormats_MinSecs_PT2022.9", {2, 0, std::nullopt}},
        {"SessionText_TimeFormats_MinSecs_ShowSubframes_PT2022.9", {2, 0, std::nullopt}},
        {"SessionText_TimeFormats_Samples_PT2022.9", {0, 0, Kind::samples}},
        {"SessionText_TimeFormats_Samples_ShowSubframes_PT2022.9", {0, 0, Kind::samples}},
        {"SessionText_TimeFormats_Timecode_PT2022.9", {2, 0, std::nullopt}},
        {"SessionText_TimeFormats_Timecode_ShowSubframes_PT2022.9", {2, 0, std::nullopt}},
        {"SessionText_TracksOnly_OnlyTrackEDLs_PT2023.6", {7, 0, std::nullopt}},
        {"SessionText_UnrecognizedSection_23-976fps_DefaultExportOptions_PT2020.3", {1, 1, std::nullopt}},
    };
    return table;
}

// Gives the kind of the refusal, or nothing when the text was read. Any other exception passes
// through and fails the calling test.
std::optional<SessionTextError::Kind> refusal(const std::string& text) {
    try {
        ProToolsSessionInfoParser::parse(text, "/nowhere/Audio Files");
    } catch (const SessionTextError& error) {
        return error.kind();
    }
    return std::nullopt;
}

} // namespace

TEST(SessionArrangementParserCorpus, EveryExportReadsWithTheCountsOfTheFile) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto files = kadro::testing::corpusFiles(corpus / "session-text", ".txt");
    // Without this an empty folder would pass, as the loop would check nothing.
    ASSERT_FALSE(files.empty()) << "no session texts in " << corpus;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const auto expected = corpusExpectations().find(path.stem().string());
        ASSERT_NE(expected, corpusExpectations().end()) << "a corpus export without expected counts";
        const auto text = ScratchFolder::contents(path);
        // The expectations hold for both line-end forms, the second made from the first.
        for (const auto& form : {text, crlfText(text)}) {
            if (expected->second.refused) {
                EXPECT_EQ(refusal(form), expected->second.refused);
                continue;
            }
            const auto tracks = ProToolsSessionInfoParser::parse(form, "/nowhere/Audio Files");
            EXPECT_EQ(tracks.size(), expected->second.tracks);
            EXPECT_EQ(clipCount(tracks), expected->second.clips);
            // Compares against the text as read from disk. For the second form this shows that
            // carriage returns leave no trace in names, times or paths; for the first, that
            // reading twice gives the same result.
            EXPECT_EQ(tracks, ProToolsSessionInfoParser::parse(text, "/nowhere/Audio Files"));
            if (expected->second.tracks > 0) {
                // A second count that does not rely on the parser, so the table and the parser
                // cannot be wrong together unnoticed.
                EXPECT_EQ(tracks.size(), listedTracks(text));
            }
            std::size_t secondChannel = 0;
            for (const auto& track : tracks)
                for (const auto& clip : track.clips) {
                    // Fades are listed with names in parentheses, such as "(fade in)", and must
                    // not come out as clips.
                    EXPECT_FALSE(clip.clipName.starts_with("(")) << clip.clipName;
                    secondChannel += clip.channel == 2;
                }
            // A file that lists rows of a second channel gives clips of it.
            EXPECT_EQ(secondChannel > 0, text.find("\n2       \t") != std::string::npos);
        }
    }
}

TEST(SessionArrangementParser, TimeForms) {
    // Fields count from the right in seconds, minutes and hours: "1:02.5" is 60 + 2.5 = 62.5. An
    // empty field counts as zero, so "::5" is 5, but an empty cell is no time. A day is the upper
    // limit: 86400 is accepted and 90000 is not. Spaces inside the cell, "inf", and four or more
    // fields are turned down.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"1:02.5", 62.5},
        {"01:00:00:12", std::nullopt}, // timecode reads through the header's rates
        {"1:00:00", 3600.0},
        {"42", 42.0},
        {"86400", 86400.0},
        {"90000", std::nullopt},
        {"::5", 5.0},
        {"", std::nullopt},
        {"1:2:3:4:5", std::nullopt},
        {"1: 02", std::nullopt},
        {"0:08.362", 8.362},
        {"1|3", std::nullopt},
        {"inf", std::nullopt},
        {"23:57:25:00.00", std::nullopt},
    };
    for (const auto& [cell, seconds] : cases)
        EXPECT_EQ(ProToolsSessionInfoParser::parseTime(cell), seconds) << cell;
}

namespace {

// Min:sec export: clip list with a stereo pair and a fade, two files under one location.
const std::string arrangementText =
    "SESSION NAME:\tMix\n"
    "\n\n"
    "O N L I N E  F I L E S  I N  S E S S I O N\n"
    "Filename\tLocation\n"
    "dx.wav\tMedia:Mix:Audio Files:\n"
    "\n\n"
    "O N L I N E  C L I P S  I N  S E S S I O N\n"
    "CLIP NAME\tSource File\n"
    "DX 01\tdx.wav\n"
    "DX 01 long\tdx long.wav\n"
    "FX.L\tfx.wav\t[1]\n"
    "\n\n"
    "T R A C K  L I S T I N G\n"
    "CHANNEL\tEVENT\tCLIP NAME\tSTART TIME\n"
    "1\t1\tDX 01\t0:01\n" // before any track: dropped
    "TRACK NAME:\tDialog\n"
    "COMMENTS:\t\n"
    "CHANNEL \tEVENT\tCLIP NAME\tSTART TIME\tEND TIME\tDURATION\tSTATE\n"
    "1\t1\tDX 01\t0:01.5\t0:03.5\t0:02\tUnmuted\n"
    "1\t2\tDX 01-03\t0:10\t0:12\tsoon\tMuted\n"     // joins to "DX 01"; end - start
    "1\t3\tDX 01 long take\t0:20\t0:19\n"           // longest prefix; end before start
    "1\t4\tDX 01\t1:00:00:12\n"                     // no length; timecode at 30 without a header
    "1\t5\t(fade in)\t0:30\t0:31\t0:01\tUnmuted\n"  // no clip: a join miss
    "1\t6\tDX 01\t1:2:3:4:5\t0:31\t0:01\tUnmuted\n" // unreadable start
    "1\t7\tshort\n"                                 // too few cells
    "\n\n"
    "2\t1\tDX 01\t0:01.5\t0:03.5\t0:02\tUnmuted\n" // the second channel, after two blank lines
    "\n\n"
    "TRACK NAME:\tNo Table\n"
    "\n\n"
    "TRACK NAME:\tFX (Stereo)\n"
    "CHANNEL \tEVENT\tCLIP NAME\tSTART TIME\tEND TIME\tDURATION\tSTATE\n"
    "1\t1\tFX.L\t2:00\t2:05\t0:05\tUnmuted\n"
    "\n\n"
    "M A R K E R S  L I S T I N G\n"
    "TRACK NAME:\tAfter The Listing\n"
    "T R A C K  L I S T I N G\n"
    "TRACK NAME:\tLast TRACK NAME: Entry";

// Works on its own copy, so the clip passed in keeps its channel.
SessionClipImport secondChannel(SessionClipImport clip) {
    clip.channel = 2;
    return clip;
}

// The start within the source is set to 0, and the channel is not named, so it keeps its default.
// The expected rows of channel 1 depend on that default.
SessionClipImport clip(const fs::path& file, double start, std::optional<double> duration,
                       const std::string& name) {
    return {file, start, duration, 0, name};
}

} // namespace

TEST(SessionArrangementParser, TracksRowsAndSections) {
    // The folder does not exist, so the paths below show how names are joined, not what is on
    // disk.
    const fs::path folder = "/nowhere/Mix/Audio Files";
    const auto dx = folder / "dx.wav"; // its location's directories do not exist
    // Dialog has eight rows and keeps five: the fade, the unreadable start and the short row are
    // dropped. "DX 01-03" has no readable length, so 12 - 10 gives 2. "DX 01 long take" begins
    // with both "DX 01" and "DX 01 long"; the longer name wins and leads to "dx long.wav", and its
    // end before its start gives 0, not a negative length. The timecode row is 3600 + 12/30 =
    // 3600.4. A track without a table still appears, with no clips.
    const std::vector<SessionTrackImport> expected = {
        {"Dialog",
         {clip(dx, 1.5, 2.0, "DX 01"), clip(dx, 10, 2.0, "DX 01-03"),
          clip(folder / "dx long.wav", 20, 0.0, "DX 01 long take"), clip(dx, 3600.4, std::nullopt, "DX 01"),
          secondChannel(clip(dx, 1.5, 2.0, "DX 01"))}},
        {"No Table", {}},
        {"FX (Stereo)", {clip(folder / "fx.wav", 120, 5.0, "FX.L")}},
        {"Last TRACK NAME: Entry", {}}, // the name as written after its label
    };
    EXPECT_EQ(ProToolsSessionInfoParser::parse(arrangementText, folder), expected);
    // Windows line ends, and a title written without its letter spacing, read the same.
    EXPECT_EQ(ProToolsSessionInfoParser::parse(crlfText(arrangementText), folder), expected);
    auto plain = arrangementText;
    // The spaced title is 24 characters long. The first of the two titles in the text is replaced,
    // so the later one still has its spacing, and both must open a listing.
    plain.replace(plain.find("T R A C K  L I S T I N G"), 24, "track listing");
    EXPECT_EQ(ProToolsSessionInfoParser::parse(plain, folder), expected);
    EXPECT_TRUE(ProToolsSessionInfoParser::parse("", folder).empty());
    // Track rows without a listing title above them are not read, even though they are well
    // formed.
    EXPECT_TRUE(ProToolsSessionInfoParser::parse("TRACK NAME:\tA\nCHANNEL\n1\t1\tX\t0:01\n", folder).empty());
}

TEST(SessionArrangementParser, TimecodeCountsFromTheSessionStartAtTheHeadersRate) {
    // The min:sec export of this session writes 0:25.025 for the start (the samples export 1201200).
    const std::string text =
        "SESSION NAME:\tTC\nSAMPLE RATE:\t48000.000000\n"
        "SESSION START TIMECODE:\t23:57:00:00\nTIMECODE FORMAT:\t23.976 Frame\n\n\n"
        "O N L I N E  C L I P S  I N  S E S S I O N\nCLIP NAME\tSource File\nA\ta.wav\n\n\n"
        "T R A C K  L I S T I N G\nTRACK NAME:\tT\n"
        "CHANNEL \tEVENT\tCLIP NAME\tSTART TIME\tEND TIME\tDURATION\tSTATE\n"
        "1\t1\tA\t23:57:25:00\t23:57:38:08\t00:00:13:08\tUnmuted\n"
        "1\t2\tA\t00:00:01:00\t00:00:02:00\n"; // past midnight, no duration cell
    const fs::path folder = "/nowhere/TC/Audio Files";
    // The parser has to combine three header values: the sample rate, the start timecode and the
    // frame rate.
    const auto tracks = ProToolsSessionInfoParser::parse(text, folder);
    ASSERT_EQ(tracks.size(), 1u);
    ASSERT_EQ(tracks[0].clips.size(), 2u);
    // The clip starts 25 timecode seconds after the session, which is 25 * 24 = 600 frames. At
    // 23.976 a frame lasts 1001/24000 s, or 2002 samples at 48000, so the start is 600 * 2002 =
    // 1201200 samples. Counting timecode seconds as real ones would give 25 instead of 25.025.
    EXPECT_EQ(tracks[0].clips[0].startTime, 1201200 / 48000.0);
    // 13 seconds and 8 frames are 13 * 24 + 8 = 320 frames, and 320 * 2002 = 640640 samples.
    EXPECT_EQ(tracks[0].clips[0].duration, 640640 / 48000.0);
    // A start earlier than the session's own is taken as the next day. From 23:57:00:00 to
    // 00:00:01:00 is 181 timecode seconds, so 4344 frames, and 4344 * 2002 = 8696688 samples.
    // Without the wrap the result would be negative.
    EXPECT_EQ(tracks[0].clips[1].startTime, 8696688 / 48000.0);
    ASSERT_TRUE(tracks[0].clips[1].duration);
    // The length is one timecode second, 24 frames. It is compared with a tolerance because it is
    // the difference of two rounded numbers.
    EXPECT_NEAR(*tracks[0].clips[1].duration, 1.001, 1e-9); // end less start, in seconds
}

TEST(SessionArrangementParser, TimesInOtherFormsAreRefused) {
    using Kind = SessionTextError::Kind;
    // Puts the same cell in the start and end columns. There is no clip list, so the clip X has no
    // source, and the refusal must come from the form of the time alone.
    const auto withStart = [](const std::string& start) {
        return "T R A C K  L I S T I N G\nTRACK NAME:\tA\nCHANNEL\tEVENT\n1\t1\tX\t" + start + "\t" + start +
               "\n";
    };
    EXPECT_EQ(refusal(withStart("1201200")), Kind::samples);
    EXPECT_EQ(refusal(withStart("37+08.60")), Kind::feetFrames);
    EXPECT_EQ(refusal(withStart("13|3| 048")), Kind::barsBeats);
    // The two forms that can be read give no error, although their row yields no clip.
    EXPECT_EQ(refusal(withStart("0:25.025")), std::nullopt);
    EXPECT_EQ(refusal(withStart("23:57:25:00")), std::nullopt);
}

TEST(SessionArrangementParser, SourcesResolveThroughLocationsThenTheAudioFolder) {
    // Two files lie in Moved and one in the audio folder, so a resolved path shows which rule
    // found it.
    ScratchFolder scratch;
    const auto moved = scratch / "Moved";
    const auto audio = scratch / "Audio Files";
    for (const auto* name : {"a.wav", "b.wav"})
        ScratchFolder::write(moved / name, "");
    ScratchFolder::write(audio / "c.wav", "");
    // The scratch folder as a colon-separated location on a volume: its second directory is the folder.
    std::string location = "Macintosh HD";
    // relative_path() leaves out the leading slash, which would otherwise become a part of its
    // own.
    for (const auto& part : moved.relative_path())
        location += ":" + part.string();
    const auto text =
        "O N L I N E  F I L E S  I N  S E S S I O N\n"
        "Filename\tLocation\n"
        "a.wav\tGone:Nowhere:\n"
        "a.wav\t" +
        location +
        ":\n"
        "b.wav\t" +
        location +
        ":\n"
        "c.wav\t" +
        location +
        ":\n"
        "\n\nO F F L I N E  F I L E S  I N  S E S S I O N\n"
        "d.wav\tGone:Nowhere:\n"
        "\n\nO N L I N E  C L I P S  I N  S E S S I O N\n"
        "A\ta.wav\nB\tb.wav\nC\tc.wav\nD\td.wav\nE\te.wav\n"
        "\n\nT R A C K  L I S T I N G\nTRACK NAME:\tT\nCHANNEL\n"
        "1\t1\tA\t0:01\n1\t2\tB\t0:02\n1\t3\tC\t0:03\n1\t4\tD\t0:04\n1\t5\tE\t0:05\n1\t6\tA\t0:06\n";
    // The six rows ask for five different files, and a.wav comes up twice to show that a repeated
    // name gives the same path.
    const auto tracks = ProToolsSessionInfoParser::parse(text, audio);
    ASSERT_EQ(tracks.size(), 1u);
    std::vector<fs::path> files;
    for (const auto& c : tracks[0].clips)
        files.push_back(c.fileURL);
    const std::vector<fs::path> expected = {
        moved / "a.wav", // the second location of the name holds it
        moved / "b.wav", // found again in the directory that location already gave
        audio / "c.wav", // not in its location: the audio folder
        audio / "d.wav", // nowhere: the first candidate directory that exists
        audio / "e.wav", // no location: the audio folder without a test
        moved / "a.wav",
    };
    EXPECT_EQ(files, expected);

    // Built directly to look at the counter and the directory map, which parse() does not return.
    // The counter starts at zero and both caches start empty.
    ProToolsSessionInfoParser::SourceResolver resolver{
        audio, ProToolsSessionInfoParser::fileLocations(ProToolsSessionInfoParser::lines(text)), 0, {}, {}};
    resolver.url("a.wav");
    resolver.url("a.wav");
    resolver.url("e.wav");
    // The repeated a.wav counts once, and e.wav resolves into the audio folder, so it does not
    // count: the total is 1.
    EXPECT_EQ(resolver.resolvedOutsideTheSessionFolder, 1);
    // The key is the location as written in the text, with its closing colon, and the value is the
    // directory that was found for it.
    EXPECT_EQ(resolver.byHFSDirectory.at(location + ":"), moved);
}

TEST(SessionArrangementParser, LocationsAsDirectories) {
    using Paths = std::vector<fs::path>;
    // A location can be read in two ways, and the order is part of the result: first with its
    // volume under /Volumes, then with the volume name dropped, as for the startup disk. The
    // closing colon adds no empty part.
    EXPECT_EQ(ProToolsSessionInfoParser::posixDirectories("Media:Mix:Audio Files:"),
              (Paths{"/Volumes/Media/Mix/Audio Files", "/Mix/Audio Files"}));
    // A volume alone leaves nothing after its name is dropped, so the second reading is the root.
    EXPECT_EQ(ProToolsSessionInfoParser::posixDirectories("Media"), (Paths{"/Volumes/Media", "/"}));
    // Colons with no names between them give no directory at all, not the root.
    EXPECT_EQ(ProToolsSessionInfoParser::posixDirectories("::"), Paths{});
}

TEST(SessionArrangementParser, AAFMediaFromTheClipListOrTheFileLists) {
    // The extension is compared without regard to case and has to end the name: "Reel 1.AAF"
    // counts, "reel.aaf.wav" does not. The last case has a matching name in a section that lists
    // no media, so it is ignored.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"O N L I N E  C L I P S  I N  S E S S I O N\nCLIP NAME\tSource File\nA\tReel 1.AAF\n", true},
        {"O F F L I N E  F I L E S  I N  S E S S I O N\nFilename\tLocation\nreel.aaf\tMedia:\n", true},
        {"O N L I N E  F I L E S  I N  S E S S I O N\nFilename\tLocation\nreel.aaf.wav\tMedia:\n", false},
        {"P L U G - I N S  L I S T I N G\nreel.aaf\tMedia:\n", false},
    };
    for (const auto& [text, aaf] : cases)
        EXPECT_EQ(ProToolsSessionInfoParser::referencesAAFMedia(text), aaf) << text;
}
