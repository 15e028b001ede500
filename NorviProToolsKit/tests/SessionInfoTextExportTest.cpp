// The stand-in's session-info text export, read back by the session text parser.
// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/SessionText/SessionTextParser.h"
#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

#include <algorithm>
#include <set>

using namespace norvi::protools;
using namespace norvi::protools::testing;

namespace {

using SessionInfoTextExport = TypedClientFixture;

// The session report's request: every list but the plug-ins, times in samples with user timestamps.
// Hosts before 2025.6 have no location type: the track offset option gives the unit.
struct SessionReportBody {
    // When engaged this is sent as location_type. The run against a host without a version empties
    // it, which leaves track_offset_options as the only statement of the unit.
    std::optional<std::string> location = "TLType_Samples";
    bool markers = true;
};

// Only include_markers and location_type follow the body. The other options are fixed, so the
// expectations below can count on crossfades, user timestamps and sample positions being
// requested.
void encodeFields(kadro::KeyedEncoder& e, const SessionReportBody& b) {
    e("include_file_list", true);
    e("include_clip_list", true);
    e("include_markers", b.markers);
    e("include_plugin_list", false);
    e("include_track_edls", true);
    e("show_sub_frames", true);
    e("include_user_timestamps", true);
    e("track_list_type", std::string("AllTracks"));
    e("fade_handling_type", std::string("ShowCrossfades"));
    e("track_offset_options", std::string("Samples"));
    e.optional("location_type", b.location);
    e("text_as_file_format", std::string("UTF8"));
    e("output_type", std::string("ESI_String"));
}

// The two paths also serve as file ids in the arranged clips, so the same strings come back in the
// parsed rows and clip files.
const std::string dxFile = "/Volumes/Media/Reel 1/Audio Files/dx 01.wav";
// The accent and the spaces check that a path survives the UTF-8 text unchanged.
const std::string fxFile = "/Users/mix/Library/fx/Café rain.wav";

void arrange(standin::StandInSession& s) {
    s.addTrack({.name = "Dialog", .muted = true});
    // The folder is the parent of FX Rain but holds no audio, so four tracks are arranged and
    // three are expected back.
    s.addTrack({.name = "Group", .kind = standin::StandInTrack::Kind::basicFolder});
    s.addTrack({.name = "FX Rain", .format = standin::StandInTrack::Format::stereo, .parent = "Group"});
    // A track without clips must still appear in the report, with no rows.
    s.addTrack({.name = "Empty"});
    // Dialog's clips are listed against timeline order, 960000 before 48000. This separates the
    // track rows, expected by start, from the clip file list, expected in the order held here. The
    // long name checks that overflowing its column, with a comma inside, does not break the
    // parsing.
    s.clips = {
        {"dx 01-02", dxFile, "Dialog", 960000, 48000, 120000},
        {"dx 01", dxFile, "Dialog", 48000, 0, 96000},
        {"Café rain, a long clip name beyond its column", fxFile, "FX Rain", 0, 1000, 1441000},
    };
    // Loop is not a marker and must drop out. Rain starts lies at 1000 but comes last, so markers
    // are expected in held order and not by time. It is also the only entry placed on a track.
    s.memoryLocations = {
        {1, "Scene 1", 48000, 48000, true, "", 0},
        {2, "A marker with a name far wider than its column", 960000, 960000, true, "", 0},
        {3, "Loop", 0, 48000, false, "", 0},
        {4, "Rain starts", 1000, 1000, true, "FX Rain", 0},
    };
}

// What the parser should give, worked out from the arranged session itself.
std::vector<ProToolsSessionText::Track> expectedTracks(const standin::StandInSession& s) {
    std::vector<ProToolsSessionText::Track> out;
    for (const auto& t : s.tracks) {
        if (t.kind != standin::StandInTrack::Kind::audio) continue;
        // The offset text carries the unit asked for in the request. An unmuted track has an empty
        // state, not a word for it.
        ProToolsSessionText::Track track{t.name, "", "0 Samples", t.muted ? "Muted" : "", {}};
        std::vector<standin::StandInClip> clips;
        std::copy_if(s.clips.begin(), s.clips.end(), std::back_inserter(clips),
                     [&](const auto& c) { return c.track == t.name; });
        // Sorting comes before numbering: dx 01 at 48000 becomes event 1 and dx 01-02 at 960000
        // becomes event 2.
        std::sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
        // Event numbers restart at 1 for each track.
        std::int64_t event = 0;
        // Each clip gives one row on channel 1, even on the stereo FX Rain track. The start
        // appears twice because the user timestamp is expected to equal it.
        for (const auto& c : clips)
            track.rows.push_back(
                {1, ++event, c.name, c.start, c.end(), c.length(), c.start, "Unmuted", c.fileId});
        out.push_back(std::move(track));
    }
    return out;
}

std::vector<ProToolsSessionText::Marker> expectedMarkers(const standin::StandInSession& s,
                                                         bool trackColumns) {
    std::vector<ProToolsSessionText::Marker> out;
    for (const auto& m : s.memoryLocations) {
        if (!m.isMarker) continue;
        ProToolsSessionText::Marker marker{
            m.number, std::to_string(m.start), std::to_string(m.start), "Samples", m.name, "", "", ""};
        // With track columns, a marker without a track belongs to the ruler named Markers. Without
        // them both fields stay empty, even for Rain starts.
        if (trackColumns) {
            marker.trackName = m.trackName.empty() ? "Markers" : m.trackName;
            marker.trackType = m.trackName.empty() ? "Ruler" : "Track";
        }
        out.push_back(marker);
    }
    return out;
}

} // namespace

TEST_F(SessionInfoTextExport, ReportOfTheHeldSessionParsesBackToItsTracksClipsAndMarkers) {
    // An empty optional stands for the host that reports no version, which covers the form without
    // location type and track columns.
    for (const auto version : {std::optional(newest), std::optional<standin::ServiceVersion>()}) {
        SCOPED_TRACE(version ? "newer host" : "host without a version");
        auto client = clientOf(version);
        openSession(arrange);
        const auto held = session();
        SessionReportBody body;
        if (!version) body.location.reset();
        const auto reply = run(client->perform(PTSLCommand::exportSessionInfoAsText, body, nullptr, true));
        const auto text = kadro::Json::parse(reply.bodyJSON).at("session_info").get<std::string>();

        // The parser asks the predicate whether a path exists. Answering from this set keeps the
        // test off the real disk.
        const std::set<std::string> onDisk{dxFile, fxFile};
        const auto parsed = SessionTextParser::parse(
            text, held.path, [&](const std::string& p) { return onDisk.count(p) > 0; });
        EXPECT_EQ(parsed.sessionName, "Reel 1");
        EXPECT_EQ(parsed.sampleRate, "48000.000000");
        EXPECT_EQ(parsed.bitDepth, "24-bit");
        EXPECT_EQ(parsed.audioTrackCount, 3);
        EXPECT_EQ(parsed.audioClipCount, 3);
        // Three clips share two files, since both dx clips come from dxFile.
        EXPECT_EQ(parsed.audioFileCount, 2);
        EXPECT_EQ(parsed.tracks, expectedTracks(held));
        EXPECT_EQ(parsed.clipFiles,
                  (std::vector<ProToolsSessionText::ClipFile>{
                      {"dx 01-02", dxFile}, {"dx 01", dxFile}, {held.clips[2].name, fxFile}}));
        EXPECT_EQ(parsed.markers, expectedMarkers(held, version.has_value()));
        // Windows line ends read the same.
        std::string crlf;
        // Each line feed becomes a carriage return and line feed, and the whole parsed value must
        // then equal the first one.
        for (char c : text)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        EXPECT_EQ(SessionTextParser::parse(crlf, held.path,
                                           [&](const std::string& p) { return onDisk.count(p) > 0; }),
                  parsed);
    }
}

TEST_F(SessionInfoTextExport, ClientsExportTakesMinutesAndSecondsInEitherGeneration) {
    for (const auto version : {std::optional(newest), std::optional(standin::ServiceVersion{2024, 10, 0})}) {
        auto client = clientOf(version);
        openSession(arrange);
        const auto text = run(client->exportSessionInfoAsText());
        // No markers and no plug-in list were asked for; times in minutes and seconds.
        EXPECT_EQ(text.find("M A R K E R S"), std::string::npos);
        EXPECT_EQ(text.find("P L U G - I N S"), std::string::npos);
        // At 48000 samples a second, the start of 48000 is 0:01 and the length of 96000 is 0:02,
        // so the end is 0:03. The blanks and tabs are part of the match and pin the column layout.
        EXPECT_NE(
            text.find(
                "dx 01                         \t          0:01\t          0:03\t          0:02\tUnmuted"),
            std::string::npos)
            << text;
        // With no session path and no file reported as present, tracks and clip files must still
        // be read in full.
        const auto parsed = SessionTextParser::parse(text, {}, [](const std::string&) { return false; });
        EXPECT_EQ(parsed.tracks.size(), 3u);
        EXPECT_EQ(parsed.clipFiles.size(), 3u);
    }
}

TEST_F(SessionInfoTextExport, WhatTheStandInCannotWriteIsRefused) {
    auto client = clientOf();
    // This has to run before openSession, as it checks the refusal when no session is open.
    EXPECT_EQ(failure(client->exportSessionInfoAsText()).kind(), PTSLError::Kind::noOpenSession);
    openSession(arrange);
    for (const char* location : {"TLType_BarsBeats", "TLType_FeetFrames"}) {
        // The error text must contain the refused location, so that a caller can tell which option
        // was at fault.
        const auto error = failure(client->perform(PTSLCommand::exportSessionInfoAsText,
                                                   SessionReportBody{location, false}, nullptr, true));
        EXPECT_NE(std::string(error.what()).find(location), std::string::npos) << error.what();
    }
}
