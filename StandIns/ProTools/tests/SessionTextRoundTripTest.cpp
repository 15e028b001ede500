// The session text the stand-in exports, read back through the product's parser over gRPC.
#include "StandIns/ProTools/tests/RawCalls.h"

#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "StandIns/ProTools/Session/TimelinePosition.h"
#include "StandIns/ProTools/StandInTesting/SessionReportRequest.h"

#include <map>
#include <tuple>

using norvi::protools::ProToolsSessionText;
using norvi::protools::SessionTextParser;

namespace {

using standin::StandInFade;
using standin::StandInSession;
using standin::StandInTrack;
using Format = StandInTrack::Format;
using FadeKind = StandInFade::Kind;

// Per track: (channel, name, start, end) of every clip and fade, sorted.
using Events =
    std::map<std::string, std::vector<std::tuple<std::int64_t, std::string, std::int64_t, std::int64_t>>>;

// Reduces the session to a form that can be compared with the parsed text. Audio tracks get an
// entry even without clips, so a track missing from the export shows up as a difference; folders
// get none.
Events eventsOf(const StandInSession& s) {
    Events out;
    // Positions go through the same conversion as the wire, so expected values follow the
    // session's choice of counting from its start or from time code zero.
    const auto wire = [&](std::int64_t at) { return standin::TimelinePosition::wireSamples(at, s); };
    for (const auto& t : s.tracks)
        if (t.kind == StandInTrack::Kind::audio) out[t.name];
    for (const auto& c : s.clips)
        out[c.track].emplace_back(c.channel, c.name, wire(c.start), wire(c.end()));
    for (const auto& f : s.fades)
        out[f.track].emplace_back(f.channel, f.rowName(), wire(f.start), wire(f.end));
    // Clips and fades come from two separate lists, so the rows are sorted to make the result
    // independent of how the export interleaves them.
    for (auto& [track, rows] : out)
        std::sort(rows.begin(), rows.end());
    return out;
}

// Builds the same form from the parsed text. It also checks event numbers and durations here,
// because neither is kept in the rows that are compared later.
Events eventsOf(const ProToolsSessionText& text) {
    Events out;
    for (const auto& t : text.tracks) {
        auto& rows = out[t.name];
        // Rows are expected grouped by channel: channels 1, 1, 2 must carry events 1, 2, 1.
        // Starting from channel 0 makes the first row of a track expect event 1.
        std::int64_t channel = 0, event = 0;
        for (const auto& r : t.rows) {
            // Each channel numbers its events from 1.
            event = r.channel == channel ? event + 1 : 1;
            channel = r.channel;
            EXPECT_EQ(r.event, event) << t.name << " " << r.clipName;
            EXPECT_EQ(r.durationSamples, r.endSample - r.startSample) << t.name << " " << r.clipName;
            rows.emplace_back(r.channel, r.clipName, r.startSample, r.endSample);
        }
        std::sort(rows.begin(), rows.end());
    }
    return out;
}

// Fills a session with cases that are hard for a text format: a folder that must not be listed as
// a track, names with brackets, spaces and non-ASCII letters, a stereo track and a marker tied to
// a track.
void dialogScene(StandInSession& s) {
    s.addTrack({.name = "DX", .kind = StandInTrack::Kind::basicFolder, .format = Format::none});
    s.addTrack({.name = "Dialog_L", .parent = "DX"});
    s.addTrack({.name = "Amb (Stereo)", .format = Format::stereo});
    s.addTrack({.name = "Ève — FX"});
    // A stereo clip is two entries that differ only in the last field, the channel. The first clip
    // ends at 48000 + 96000 = 144000.
    s.clips = {{"dlg-01", "/Volumes/Media/dlg.wav", "Dialog_L", 48000, 0, 96000, "1"},
               {"dlg-02", "/Volumes/Media/dlg.wav", "Dialog_L", 200000, 96000, 150000, "2"},
               {"amb.wav", "/Users/me/amb.wav", "Amb (Stereo)", 0, 0, 480000, "3", 1},
               {"amb.wav", "/Users/me/amb.wav", "Amb (Stereo)", 0, 0, 480000, "3", 2},
               {"Tür", "/Volumes/Media/tür.wav", "Ève — FX", 10, 0, 20, "4"}};
    // Stereo fades are also stored once per channel. The crossfade reaches 480 samples to either
    // side of 144000, where the first clip ends.
    s.fades = {{FadeKind::in, "Dialog_L", 48000, 48480},
               {FadeKind::cross, "Dialog_L", 143520, 144480},
               {FadeKind::out, "Amb (Stereo)", 470000, 480000, 1},
               {FadeKind::out, "Amb (Stereo)", 470000, 480000, 2}};
    s.memoryLocations = {{1, "Scene 1", 48000, 48000, true, "", 0, "first"},
                         {2, "Door", 200000, 200000, true, "Ève — FX", 0, ""}};
}

class SessionTextRoundTrip : public standin::tests::RawCalls {
protected:
    // The export the live session asks for, with the markers listed too.
    std::string report() {
        // The request goes through the raw command, so the text under test has passed through the
        // export and the gRPC reply before the parser sees it.
        return bodyOf(ptsl::CId_ExportSessionInfoAsText,
                      standin::testing::SessionReportRequest::body(true, true))
            .at("session_info");
    }
};

} // namespace

TEST_F(SessionTextRoundTrip, AnySessionReadsBackUnchanged) {
    const struct {
        const char* name;
        std::function<void(StandInSession&)> arrange;
    } states[] = {
        {"empty", [](StandInSession&) {}},
        {"tracks without clips",
         [](StandInSession& s) {
             s.addTrack({.name = "A"});
             s.addTrack({.name = "B", .format = Format::stereo});
         }},
        {"clips, fades, markers", dialogScene},
        {"29.97 drop frame from one hour, positions from time code zero",
         [](StandInSession& s) {
             dialogScene(s);
             s.timecodeRate = {30, true, true};
             // The rate has to be set first, because the label is converted with it. One hour at
             // 29.97 drop frame is 172799828 samples, not the 172800000 of a true hour.
             s.start = standin::TimelinePosition::labelSamples("01:00:00:00", s.sampleRate, s.timecodeRate);
             s.positionsFromTimecodeZero = true;
         }},
        {"23.976 at 96 kHz",
         [](StandInSession& s) {
             dialogScene(s);
             // The sample rate and its token are separate fields and must be changed together. The
             // clip positions stay the same sample numbers and so mean half the time.
             s.sampleRate = 96000;
             s.sampleRateToken = "SR_96000";
             s.timecodeRate = {24, true, false};
         }},
    };
    for (const auto& state : states) {
        openSession([&](StandInSession& s) {
            s.name = "Reel 1";
            state.arrange(s);
        });
        // Expected values are taken from the opened session and not from the arranging function,
        // so the path passed to the parser is the one the session really has.
        const auto expected = session();
        const auto text = SessionTextParser::parse(report(), expected.path);

        EXPECT_EQ(text.sessionName, expected.name) << state.name;
        EXPECT_EQ(text.sessionStartTimecode, standin::TimelinePosition::label(
                                                 expected.start, expected.sampleRate, expected.timecodeRate))
            << state.name;
        if (expected.timecodeRate.dropFrame) EXPECT_EQ(text.sessionStartTimecode, "01:00:00;00") << state.name;
        EXPECT_EQ(text.timecodeFormat, expected.timecodeRate.text() + " Frame") << state.name;
        EXPECT_EQ(eventsOf(text), eventsOf(expected)) << state.name;
        // The event maps are keyed by name and lose the track order, so the order is compared on
        // its own, with audio tracks only.
        std::vector<std::string> order;
        for (const auto& t : text.tracks)
            order.push_back(t.name);
        std::vector<std::string> audio;
        for (const auto& t : expected.tracks)
            if (t.kind == StandInTrack::Kind::audio) audio.push_back(t.name);
        EXPECT_EQ(order, audio) << state.name;
        // The loop below indexes both lists with one counter, so a difference in size must end the
        // test here.
        ASSERT_EQ(text.markers.size(), expected.memoryLocations.size()) << state.name;
        for (std::size_t i = 0; i < text.markers.size(); ++i) {
            const auto& m = expected.memoryLocations[i];
            EXPECT_EQ(text.markers[i].name, m.name) << state.name;
            EXPECT_EQ(text.markers[i].timeReference,
                      std::to_string(standin::TimelinePosition::wireSamples(m.start, expected)))
                << state.name;
            // A memory location without a track name is listed under "Markers"; one tied to a
            // track carries that track's name.
            EXPECT_EQ(text.markers[i].trackName, m.trackName.empty() ? "Markers" : m.trackName) << state.name;
        }
    }
}
