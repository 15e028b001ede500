/*
 * Checks the session-text parser against a second, much simpler reading of the same lines, and
 * against small hand-written sessions whose records are spelled out in full. For the corpus,
 * countLines walks an export by its headings and its totals are compared with the sizes of what
 * the parser returns; further corpus tests compare whole sessions across line ends and times
 * across export forms. The hand-written texts pin what totals can't show: labels, source paths,
 * marker names and comments, channels and text outside ASCII. Most parses get a file check that
 * answers false, so results don't depend on the disk.
 */
#include "NorviProToolsKit/SessionText/SessionTextParser.h"
#include "NorviProToolsKit/Errors/SessionTextError.h"

#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LogCapture.h"
#include "NorviProToolsKit/SessionText/SessionTextReader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

using norvi::protools::ProToolsSessionText;
using norvi::protools::SessionTextError;
using norvi::protools::SessionTextParser;
using norvi::protools::SessionTextReader;

namespace {

// Binary mode keeps carriage returns as they stand in the file on platforms that would translate
// them. A file that can't be opened gives empty text, which the corpus counts test then catches by
// its empty session name.
std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Puts a carriage return before each line feed and changes nothing else, so "a\nb" becomes
// "a\r\nb" and a last line without an end stays without one.
std::string withCRLF(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Drops one carriage return from the end of a line, so "a\r\nb\n" gives "a" and "b". A final line
// feed adds no empty line, and a carriage return inside a line doesn't split it.
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Counts read straight off the lines: tracks, table lines, and the header's declared track count.
struct LineCounts {
    // Counts the TRACK NAME: lines, with or without a name after the label.
    std::size_t tracks = 0;
    std::size_t tableLines = 0;
    std::size_t sampleLines = 0; // table lines whose start cell is a plain number
    std::size_t clipListLines = 0;
    std::size_t markerLines = 0; // lines of the markers listing that start with a number and name units
    // Kept as the text after the tab, so it can be compared without parsing it here; empty when
    // the export has no such header line.
    std::string declaredTracks;
};

// Shares no code with the parser on purpose to the extent shown here: it looks at how lines begin
// and which list they stand in. The order of the tests matters, since headings must be recognised
// before a line is taken as an entry of the list that is open.
LineCounts countLines(const std::string& text) {
    LineCounts counts;
    enum { none, table, clips } in = none;
    // Remembers the kind of the last clips heading, because the CLIP NAME line below it reads
    // alike for both kinds and can't tell them apart itself.
    bool onlineClips = false;
    bool inMarkers = false;
    for (const auto& line : textLines(text)) {
        // This is not reset, so the lines from the markers heading to the end of the text are
        // judged as markers and no longer as tracks or clips.
        if (line.find("M A R K E R S  L I S T I N G") != std::string::npos) inMarkers = true;
        if (inMarkers) {
            std::istringstream cells(line);
            std::string number, location, reference, units;
            std::getline(cells, number, '\t');
            std::getline(cells, location, '\t');
            std::getline(cells, reference, '\t');
            std::getline(cells, units, '\t');
            // A name or comment with line breaks runs on over lines of its own, which must not
            // count. "With New Line" has no leading digit, and one that happens to start with a
            // digit still lacks the units in its fourth cell. The cast is needed because isdigit
            // is undefined for negative values.
            const bool numbered = !number.empty() && std::isdigit(static_cast<unsigned char>(number[0]));
            if (numbered && (units.rfind("Samples", 0) == 0 || units.rfind("Ticks", 0) == 0))
                ++counts.markerLines;
            continue;
        }
        // Just the heading that begins with O N L I N E opens a counted list; entries under
        // another clips heading are passed over.
        if (line.find("C L I P S  I N  S E S S I O N") != std::string::npos)
            onlineClips = line.rfind("O N L I N E", 0) == 0;
        if (line.find_first_not_of(" \t") == std::string::npos) {
            // Blank lines close a list, but a track's table goes on: each further channel's rows follow
            // after two blank lines.
            if (in != table) in = none;
            continue;
        }
        if (line.rfind("# OF AUDIO TRACKS:", 0) == 0)
            counts.declaredTracks = line.substr(line.find('\t') + 1);
        // Closes the table of the track before, so the COMMENTS and STATE lines that follow aren't
        // looked at as rows until the next CHANNEL heading.
        if (line.rfind("TRACK NAME:", 0) == 0) {
            ++counts.tracks;
            in = none;
        }
        if (line.rfind("CHANNEL", 0) == 0) {
            in = table;
            continue;
        }
        if (line.rfind("CLIP NAME", 0) == 0) {
            in = onlineClips ? clips : none;
            continue;
        }
        if (in == clips) ++counts.clipListLines;
        if (in != table) continue;
        // A table line starts with its channel number; anything else ends the table.
        std::string channel = line.substr(0, line.find('\t'));
        // Removes the padding after the number, so "1  " becomes "1". For a cell of spaces alone
        // the search gives npos, which plus one is 0, and the cell is emptied.
        channel.erase(channel.find_last_not_of(' ') + 1);
        // Once a table has ended this way, later numbered lines don't count until another CHANNEL
        // heading opens one.
        if (channel.empty() || channel.find_first_not_of("0123456789") != std::string::npos) {
            in = none;
            continue;
        }
        ++counts.tableLines;
        std::istringstream cells(line);
        std::string cell;
        for (int i = 0; i < 4; ++i)
            std::getline(cells, cell, '\t');
        const auto digits = cell.find_first_not_of(" ");
        if (digits != std::string::npos && cell.find_first_not_of("0123456789", digits) == std::string::npos)
            ++counts.sampleLines;
    }
    return counts;
}

// Sums over the tracks, since countLines keeps a single total of table lines and doesn't know
// which track they belong to.
std::size_t rowCount(const ProToolsSessionText& session) {
    std::size_t rows = 0;
    for (const auto& t : session.tracks)
        rows += t.rows.size();
    return rows;
}

// Passed as the parser's file check. With no candidate found, a clip's source is the first path
// built from its location, or the bare file name if it has none.
bool nowhere(const std::string&) {
    return false;
}

// The exports whose event times are in bars|beats.
std::optional<SessionTextError::Kind> refusedTimes(const std::string& fileName) {
    // Matches a part of the name, so the export with subframes is covered as well. An empty result
    // means the export has to be read.
    if (fileName.find("BarsBeats") != std::string::npos) return SessionTextError::Kind::barsBeats;
    return std::nullopt;
}

} // namespace

TEST(SessionTextParserCorpus, EveryExportReadsWithTheCountsOfItsLines) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto files = kadro::testing::corpusFiles(corpus / "session-text", ".txt");
    ASSERT_FALSE(files.empty()) << "no session texts in " << corpus;
    std::size_t largeTracks = 0;
    std::size_t largeMarkers = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const auto text = readWhole(path);
        const auto expected = countLines(text);
        // Times that cannot be placed to the sample are refused, never read as a session without clips.
        if (const auto refused = refusedTimes(path.filename().string())) {
            // Reaching the line after the call is itself the failure. Another type of exception
            // isn't caught here and fails the test by escaping.
            try {
                SessionTextParser::parse(text, {}, nowhere);
                ADD_FAILURE() << "read";
            } catch (const SessionTextError& e) {
                EXPECT_EQ(e.kind(), *refused);
            }
            continue;
        }
        const auto session = SessionTextParser::parse(text, {}, nowhere);
        EXPECT_EQ(session.tracks.size(), expected.tracks);
        EXPECT_EQ(session.clipFiles.size(), expected.clipListLines);
        EXPECT_EQ(rowCount(session), expected.tableLines) << "every event row is read, whatever its time form";

        EXPECT_EQ(session.markers.size(), expected.markerLines);
        // Compared as text, so a header of 12 must come back as exactly "12"; an export without
        // the line must give the count's zero.
        EXPECT_EQ(std::to_string(session.audioTrackCount),
                  expected.declaredTracks.empty() ? "0" : expected.declaredTracks);
        EXPECT_FALSE(session.sessionName.empty());
        if (path.filename().string().find("FPPFinal") != std::string::npos) {
            largeTracks = session.tracks.size();
            largeMarkers = session.markers.size();
        }
        // A clip list row "name, file, [channel]" keeps the file as its source.
        for (const auto& clip : session.clipFiles)
            EXPECT_FALSE(clip.sourceFile.starts_with("[")) << clip.sourceFile;
    }
    // Fixed numbers for the one large export, independent of countLines, so a mistake made alike
    // by the parser and the line counts still shows. They also fail if that export is absent, as
    // both stay 0.
    EXPECT_EQ(largeTracks, 51u);
    EXPECT_EQ(largeMarkers, 294u);
}

TEST(SessionTextParserCorpus, WindowsLineEndsReadAsLineFeeds) {
    KADRO_REQUIRE_CORPUS(corpus);
    for (const auto& path : kadro::testing::corpusFiles(corpus / "session-text", ".txt")) {
        SCOPED_TRACE(path.filename().string());
        // These exports make the parser throw whatever their line ends, so there are no two
        // sessions to compare.
        if (refusedTimes(path.filename().string())) continue;
        const auto text = readWhole(path);
        EXPECT_EQ(SessionTextParser::parse(withCRLF(text), {}, nowhere),
                  SessionTextParser::parse(text, {}, nowhere));
    }
}

namespace {

// One text holding the odd cases together: a colon inside the session name, two counts that aren't
// whole numbers, a channel cell before and after the file name, a row with a time stamp, one with
// other text in that place, two rows in timecode, and a track without a name. Expectations in the
// tests below go by position, so insert new lines with care.
const char* const sampleSession = "SESSION NAME:\tMix: v2\n"
                                  "SAMPLE RATE:\t48000.000000\n"
                                  "# OF AUDIO TRACKS:\t12\n"
                                  "# OF AUDIO CLIPS:\t3 clips\n"
                                  "# OF AUDIO FILES:\t2.0\n"
                                  "\n\n"
                                  "O N L I N E  F I L E S  I N  S E S S I O N\n"
                                  "Filename\tLocation\n"
                                  "dx.wav\tMedia:Projects:Mix:Audio Files:\n"
                                  "\n\n"
                                  "O N L I N E  C L I P S  I N  S E S S I O N\n"
                                  "CLIP NAME\tSource File\n"
                                  "DX 01\tdx.wav\n"
                                  "FX 01\t[1]\tfx.wav\n"
                                  "FX 01.R\tfx.wav\t[2]\n"
                                  "\n\n"
                                  "T R A C K  L I S T I N G\n"
                                  "TRACK NAME:\tDialog\n"
                                  "COMMENTS:\t\n"
                                  "USER DELAY:\t12 Samples\n"
                                  "STATE: \n"
                                  "CHANNEL \tEVENT\tCLIP NAME\tSTART TIME\tEND TIME\tDURATION\tSTATE\n"
                                  "1\t1\tDX 01\t100\t200\t100\tUnmuted\n"
                                  "1\t2\tFX 01\t300\t400\t100\t48000\tMuted\n"
                                  "1\t3\tDX\t500\t600\t100\tnot a stamp\tUnmuted\n"
                                  "1\t4\tDX 01\t00:00:01:00\t00:00:02:00\t00:00:01:00\tUnmuted\n"
                                  "1\t5\tDX 01\t00:00:03:00\t00:00:04:00\t00:00:01:00\tUnmuted\n"
                                  "\n\n"
                                  "TRACK NAME:\t\n"
                                  "CHANNEL \tEVENT\tCLIP NAME\tSTART TIME\tEND TIME\tDURATION\tSTATE\n"
                                  "1\t1\tDX 01\t100\t200\t100\tUnmuted\n";

} // namespace

TEST(SessionTextParser, ReadsHeaderClipListAndRows) {
    kadro::testing::LogCapture log;
    const auto session = SessionTextParser::parse(sampleSession, {}, nowhere);
    EXPECT_EQ(session.sessionName, ""); // "Mix: v2" makes the label run to the later colon
    EXPECT_EQ(session.sampleRate, "48000.000000");
    EXPECT_EQ(session.audioTrackCount, 12);
    // "3 clips" and "2.0" aren't integers as a whole, so both counts stay 0 instead of taking the
    // leading digits.
    EXPECT_EQ(session.audioClipCount, 0);
    EXPECT_EQ(session.audioFileCount, 0);
    ASSERT_EQ(session.clipFiles.size(), 3u);
    EXPECT_EQ(session.clipFiles[2].sourceFile, "fx.wav");
    // Nothing exists: a located file takes its first candidate, an unlocated one its bare name.
    EXPECT_EQ(session.clipFiles[0].sourceFile, "/Volumes/Media/Projects/Mix/Audio Files/dx.wav");
    EXPECT_EQ(session.clipFiles[1].sourceFile, "fx.wav");

    // That entry has a readable row beneath it. The row must vanish with the entry and not be
    // added to Dialog, which the five rows below confirm.
    ASSERT_EQ(session.tracks.size(), 1u); // the unnamed entry gives none
    const auto& track = session.tracks[0];
    EXPECT_EQ(track.name, "Dialog");
    EXPECT_EQ(track.comments, "");
    EXPECT_EQ(track.userDelay, "12 Samples");
    ASSERT_EQ(track.rows.size(), 5u); // the rows in timecode too, from a session start of zero at 30 frames
    // 00:00:01:00 is 30 frames of 1600 samples each at 48 kHz, hence 48000. The duration of the
    // next row is the same length, measured as a span and not as a position.
    EXPECT_EQ(track.rows[3].startSample, 48000);
    EXPECT_EQ(track.rows[4].durationSamples, 48000);
    EXPECT_EQ(track.rows[0], (ProToolsSessionText::Row{1, 1, "DX 01", 100, 200, 100, 0, "Unmuted",
                                                       "/Volumes/Media/Projects/Mix/Audio Files/dx.wav"}));
    // An integer between the duration and the state is the time stamp, and the state moves one
    // cell on. Without it the stamp is 0, as in the first row.
    EXPECT_EQ(track.rows[1].timestamp, 48000);
    EXPECT_EQ(track.rows[1].state, "Muted");
    // The cell after the duration isn't an integer, so it is read as the state itself and the
    // "Unmuted" behind it is left out.
    EXPECT_EQ(track.rows[2].state, "not a stamp");
    EXPECT_EQ(track.rows[2].sourceFile, std::nullopt); // "DX" is no prefix match of "DX 01"
    EXPECT_TRUE(log.messages("[PTX] Unreadable row on ", "ptsl").empty());
    // The name is empty in the message for the same reason as above, and the row total includes
    // the two in timecode.
    EXPECT_EQ(log.messages("[PTX] Read \"\": 1 tracks, 3 clip files, 5 rows", "ptsl").size(), 1u);
}

TEST(SessionTextParser, SourcePathTakesTheFirstCandidateThatExists) {
    const std::string text = std::string(sampleSession);
    // fx.wav isn't in the list of files with locations, so it can be found just through the Audio
    // Files folder beside the session. The check accepts that one path, which proves the parser
    // asked for it.
    const auto inSessionFolder = [](const std::string& p) { return p == "/work/Mix/Audio Files/fx.wav"; };
    const auto session = SessionTextParser::parse(text, "/work/Mix/Mix.ptx", inSessionFolder);
    EXPECT_EQ(session.clipFiles[1].sourceFile, "/work/Mix/Audio Files/fx.wav");
    // Media:Projects:Mix:Audio Files: is tried under /Volumes/Media first and then with the volume
    // name dropped, as it would be on the startup disk. Refusing the first path makes the second
    // one the answer.
    const auto onBootVolume = [](const std::string& p) { return p == "/Projects/Mix/Audio Files/dx.wav"; };
    EXPECT_EQ(SessionTextParser::parse(text, {}, onBootVolume).clipFiles[0].sourceFile,
              "/Projects/Mix/Audio Files/dx.wav");
}

TEST(SessionTextParser, EmptyTextAndCandidatesAndIntegers) {
    // Empty text isn't refused; it gives a session equal to a default one.
    const auto empty = SessionTextParser::parse("", {}, nowhere);
    EXPECT_EQ(empty, ProToolsSessionText{});
    // Colons with no names between them leave no volume to look under, so the root is the single
    // candidate.
    EXPECT_EQ(SessionTextParser::posixCandidates("::"), std::vector<std::string>{"/"});
    EXPECT_EQ(SessionTextParser::posixCandidates("Media"),
              (std::vector<std::string>{"/Volumes/Media/", "/"}));
    // The whole text must be an integer: blanks aren't trimmed here, one sign at most is taken and
    // needs digits after it, and 9223372036854775808 is one above the largest value.
    for (const char* bad : {"", "+", "-", " 1", "1.0", "01:00", "9223372036854775808", "+-1"})
        EXPECT_EQ(SessionTextReader::integer(bad), std::nullopt) << bad;
    EXPECT_EQ(SessionTextReader::integer("+12"), 12);
    EXPECT_EQ(SessionTextReader::integer("007"), 7);
    EXPECT_EQ(SessionTextReader::integer("999999999999999999"), 999999999999999999);
    EXPECT_EQ(SessionTextReader::integer("9223372036854775807"), INT64_MAX);
    // The magnitude of the smallest value is one more than INT64_MAX, so reading the digits as a
    // positive number and negating it afterwards would overflow.
    EXPECT_EQ(SessionTextReader::integer("-9223372036854775808"), INT64_MIN);
}

TEST(SessionTextParser, MarkersKeepTabsAndLineBreaksOfNamesAndComments) {
    using Marker = ProToolsSessionText::Marker;
    // The older layout has no track columns, so those fields must come back empty. Columns are
    // padded with spaces, and that padding is what tells a tab inside a name from the tab after
    // it.
    const std::string older =
        "SESSION NAME:\tM\n\n\n"
        "M A R K E R S  L I S T I N G\n"
        "#   \tLOCATION     \tTIME REFERENCE    \tUNITS    \tNAME                             \tCOMMENTS\n"
        "1   \t01:00:00:00  \t240240            \tSamples  \tMarker Name\n"
        "With New Line        \t\n"
        "2   \t01:00:01:00  \t288288            \tSamples  \tPlain                            \tHere\n"
        "    \t             \t                  \t           \t                                 \tThere\n"
        "3   \t01:00:02:00  \t3|3               \tTicks    \tName\tWith Tab\tAnd Another Tab    \tNote\tWith "
        "Tab\n"
        "4   \t01:00:03:00  \t384384            \tSamples  \tA name that fills the whole column\tNote\n";
    const auto read = SessionTextParser::parse(older, {}, nowhere).markers;
    // Six lines follow the column heading, but two of them continue the marker above: one its
    // name, the other, whose leading cells are blank, its comments.
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0],
              (Marker{1, "01:00:00:00", "240240", "Samples", "Marker Name\nWith New Line", "", "", ""}));
    EXPECT_EQ(read[1], (Marker{2, "01:00:01:00", "288288", "Samples", "Plain", "", "", "Here\nThere"}));
    // The name runs through its unpadded cells up to "And Another Tab", where the padding ends it;
    // the tab in the rest belongs to the comments. The reference 3|3 is kept as text, so ticks
    // aren't refused here as bars and beats are in event times.
    EXPECT_EQ(read[2], (Marker{3, "01:00:02:00", "3|3", "Ticks", "Name\tWith Tab\tAnd Another Tab", "", "",
                               "Note\tWith Tab"}));
    // A name that fills its column has no padding behind it, and the next tab must still end it,
    // or the note would become part of the name.
    EXPECT_EQ(read[3].name, "A name that fills the whole column");
    EXPECT_EQ(read[3].comments, "Note");

    // Here the column heading names a track and a track type before the comments, so the same cell
    // position means something else than in the older layout. The markers also follow an empty
    // track listing directly.
    const std::string newer =
        "SESSION NAME:\tM\n\n\n"
        "T R A C K  L I S T I N G\n"
        "M A R K E R S  L I S T I N G\n"
        "#   \tLOCATION     \tTIME REFERENCE    \tUNITS    \tNAME                             \t"
        "TRACK NAME                       \tTRACK TYPE   \tCOMMENTS\n"
        "6   \t01:00:05:00  \t720000            \tSamples  \tMarker 6                         \t"
        "Audio 1                          \tTrack                            \tMore comments\n";
    const auto session = SessionTextParser::parse(newer, {}, nowhere);
    EXPECT_EQ(session.sessionName, "M");
    EXPECT_EQ(session.markers, (std::vector<Marker>{{6, "01:00:05:00", "720000", "Samples", "Marker 6",
                                                     "Audio 1", "Track", "More comments"}}));
    EXPECT_EQ(SessionTextParser::parse(withCRLF(newer), {}, nowhere), session);
}

// Each further channel of a track is listed after two blank lines; its rows belong to the track above.
TEST(SessionTextParser, ReadsTheRowsOfEveryChannel) {
    // The second block of Amb has no CHANNEL heading of its own, so a parser that closed the table
    // at the blank lines would lose amb.R and its fade. The last block starts with a number too,
    // but "not" is no event number.
    const std::string text = "SESSION NAME:\tReel\n"
                             "\n\n"
                             "T R A C K  L I S T I N G\n"
                             "TRACK NAME:\tAmb\n"
                             "STATE: \n"
                             "CHANNEL \tEVENT\tCLIP NAME\tSTART TIME\tEND TIME\tDURATION\tSTATE\n"
                             "1\t1\tamb.L\t100\t200\t100\tUnmuted\n"
                             "\n\n"
                             "2\t1\tamb.R\t100\t200\t100\tUnmuted\n"
                             "2\t2\t(fade out)\t180\t200\t20\tUnmuted\n"
                             "\n\n"
                             "TRACK NAME:\tDX\n"
                             "CHANNEL \tEVENT\tCLIP NAME\tSTART TIME\tEND TIME\tDURATION\tSTATE\n"
                             "1\t1\tdx\t0\t50\t50\tUnmuted\n"
                             "\n\n"
                             "1\tnot\ta row\n";
    const auto session = SessionTextParser::parse(text, {}, nowhere);
    ASSERT_EQ(session.tracks.size(), 2u);
    // Pairs of channel and clip name show both the order of the rows and the track each one was
    // given to.
    std::vector<std::pair<std::int64_t, std::string>> amb, dx;
    for (const auto& r : session.tracks[0].rows)
        amb.emplace_back(r.channel, r.clipName);
    for (const auto& r : session.tracks[1].rows)
        dx.emplace_back(r.channel, r.clipName);
    EXPECT_EQ(amb, (std::vector<std::pair<std::int64_t, std::string>>{
                       {1, "amb.L"}, {2, "amb.R"}, {2, "(fade out)"}}));
    EXPECT_EQ(dx, (std::vector<std::pair<std::int64_t, std::string>>{{1, "dx"}}))
        << "a block that is no rows is not";
}

// Labels in text outside ASCII: any Unicode white space after a colon ends a label, lines end only at
// CR and LF, and values are trimmed of Unicode white space; the track block reads its labels alike.
TEST(SessionTextParser, LabelsReadAlikeOutsideASCII) {
    struct Case {
        std::string line;
        std::string sessionName;
        std::string sampleRate;
    };
    // Follows the line under test in each case. Its value must come back unchanged, which shows
    // that a strange session name line doesn't disturb the one after it.
    const std::string rate = "SAMPLE RATE:\t48000.000000\n";
    // A label runs to the last colon that has white space after it:
    // "Caf\xC3\xA9:\xC3\xA9t\xC3\xA9" stays a value, while an ideographic space after that colon
    // makes the label longer and the session name empty. Some literals are split in two because a
    // hex escape would otherwise take a following letter such as B, C or d as a further digit.
    for (const auto& c : {
             Case{"SESSION NAME:\xC2\xA0" "Caf\xC3\xA9\n", "Caf\xC3\xA9", "48000.000000"},    // no-break space
             Case{"SESSION NAME:\vCaf\xC3\xA9\xE2\x80\x83\n", "Caf\xC3\xA9", "48000.000000"}, // em space trimmed
             Case{"SESSION NAME:\tCaf\xC3\xA9:\xC3\xA9t\xC3\xA9\n", "Caf\xC3\xA9:\xC3\xA9t\xC3\xA9", "48000.000000"},
             Case{"SESSION NAME:\tCaf\xC3\xA9:\xE3\x80\x80Noir\n", "", "48000.000000"}, // a later label colon
             Case{"SESSION NAME:\tA\xC2\x85" "B\n", "A\xC2\x85" "B", "48000.000000"},       // next line stays in
             Case{"SESSION NAME:\tA\xE2\x80\xA8SAMPLE RATE:\t44100.000000\n", "", "48000.000000"}, // nor here
             Case{"SESSION NAME:\xC2\xA0\n", "", "48000.000000"}}) {
        // The track block has an em space after its COMMENTS label and a no-break space at the end
        // of the value, so both the label's end and the trimming are tried there as well.
        const auto text = c.line + rate + "\n\nT R A C K  L I S T I N G\nTRACK NAME:\tPiano \xC3\xA9\n" +
                          "COMMENTS:\xE2\x80\x83" "d\xC3\xA9j\xC3\xA0 vu\xC2\xA0\nUSER DELAY:\t0 Samples\n" +
                          "CHANNEL \tEVENT\tCLIP NAME\tSTART TIME\tEND TIME\tDURATION\tSTATE\n" +
                          "1\t1\t\xC3\xA9t\xC3\xA9\t100\t200\t100\tUnmuted\n";
        const auto session = SessionTextParser::parse(text, {}, nowhere);
        EXPECT_EQ(session.sessionName, c.sessionName) << c.line;
        EXPECT_EQ(session.sampleRate, c.sampleRate) << c.line;
        ASSERT_EQ(session.tracks.size(), 1u) << c.line;
        EXPECT_EQ(session.tracks[0].name, "Piano \xC3\xA9");
        EXPECT_EQ(session.tracks[0].comments, "d\xC3\xA9j\xC3\xA0 vu");
        EXPECT_EQ(session.tracks[0].userDelay, "0 Samples");
        ASSERT_EQ(session.tracks[0].rows.size(), 1u);
        EXPECT_EQ(session.tracks[0].rows[0].clipName, "\xC3\xA9t\xC3\xA9");
    }
}

// The same session exported in each time form reads as its export in samples: to a hundredth of a frame
// with subframes, within a frame without them, and to the millisecond or the second in minutes:seconds.
TEST(SessionTextParserCorpus, EveryTimeFormReadsAsTheSamplesExport) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto folder = corpus / "session-text/dawfilekit";
    // Reads one form of the same session. Bars and beats aren't among the forms asked for, since
    // the parser refuses them and the exception would end the test.
    const auto read = [&](const std::string& form) {
        return SessionTextParser::parse(readWhole(folder / ("SessionText_TimeFormats_" + form + "_PT2022.9.txt")),
                                        {}, nowhere);
    };
    const auto samples = read("Samples");
    // Guards the loops below, which would pass without comparing anything if the samples export
    // gave no rows.
    ASSERT_EQ(rowCount(samples), 2u);
    // A second at 23.976 holds 24000/1001 frames, so a frame is 48000 × 1001 / 24000 = 2002
    // samples.
    constexpr std::int64_t frame = 2002; // at 23.976 frames a second and 48 kHz
    // The tolerance is the smallest step a form can write. A hundredth of a frame is 20.02
    // samples, cut to 20 by the integer division and raised to 21; a millisecond is 48 samples and
    // a second 48000.
    const std::pair<const char*, std::int64_t> forms[] = {{"Timecode_ShowSubframes", frame / 100 + 1},
                                                          {"FeetFrames_ShowSubframes", frame / 100 + 1},
                                                          {"MinSecs_ShowSubframes", 48},
                                                          {"MinSecs", 48000},
                                                          {"Timecode", frame},
                                                          {"FeetFrames", frame}};
    for (const auto& [form, tolerance] : forms) {
        SCOPED_TRACE(form);
        const auto session = read(form);
        // Sizes are asserted and not just expected, because the loops index both sessions by the
        // samples export's positions.
        ASSERT_EQ(session.tracks.size(), samples.tracks.size());
        for (std::size_t t = 0; t < samples.tracks.size(); ++t) {
            ASSERT_EQ(session.tracks[t].rows.size(), samples.tracks[t].rows.size());
            for (std::size_t r = 0; r < samples.tracks[t].rows.size(); ++r) {
                const auto& got = session.tracks[t].rows[r];
                const auto& want = samples.tracks[t].rows[r];
                EXPECT_NEAR(double(got.startSample), double(want.startSample), double(tolerance));
                EXPECT_NEAR(double(got.endSample), double(want.endSample), double(tolerance));
                // The duration is checked on its own, as it is written in its own cell and rounded
                // apart from the start and the end.
                EXPECT_NEAR(double(got.durationSamples), double(want.durationSamples), double(tolerance));
                EXPECT_EQ(got.clipName, want.clipName);
            }
        }
    }
}
