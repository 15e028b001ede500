// The session text of an open session mapped to the payload an AAF gives, its summary, and the MXF
// media of a payload listed and replaced.
#include "Kadro2PanelUI/Core/PTX/ProToolsSessionMapper.h"
#include "Kadro2PanelUI/Core/PTX/ProToolsSessionMedia.h"

#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/SessionTimecodeTable.h"

#include <fmt/format.h>

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using MapperText = norvi::protools::ProToolsSessionText;
using MapperPayload = morvane::AAFSessionPayload;

// The duration is derived, so a row from 1200 to 2000 lasts 800 samples. Leaving out `file`
// differs from passing an empty text: the first is a row without a source column, the second a row
// whose column is blank. The channel stays at its default, and tests of wider tracks set it
// themselves.
MapperText::Row mapperRow(std::string name, std::int64_t start, std::int64_t end,
                          std::optional<std::string> file = std::nullopt) {
    MapperText::Row r;
    r.clipName = std::move(name);
    r.startSample = start;
    r.endSample = end;
    r.durationSamples = end - start;
    r.sourceFile = std::move(file);
    return r;
}

MapperText::Track mapperTrack(std::string name, std::vector<MapperText::Row> rows) {
    MapperText::Track t;
    t.name = std::move(name);
    t.rows = std::move(rows);
    return t;
}

// The defaults give a session at 48 kHz and 25 frames, where one frame is 1920 samples. The clip
// list and the session's start time code are left as they are, and the tests that need them fill
// them in on the returned text.
MapperText mapperText(std::vector<MapperText::Track> tracks, std::string sampleRate = "48000.000000",
                      std::string format = "25 Frame") {
    MapperText text;
    text.sessionName = "Reel 1";
    text.sampleRate = std::move(sampleRate);
    text.bitDepth = "24-bit";
    text.timecodeFormat = std::move(format);
    text.tracks = std::move(tracks);
    return text;
}

// Names come in clip order. Tests assert on this list before they index into the clips, so a
// missing clip ends the test instead of reading past the end.
std::vector<std::string> mapperClipNames(const MapperPayload::Track& track) {
    std::vector<std::string> names;
    for (const auto& c : track.clips)
        names.push_back(c.name);
    return names;
}

TEST(ProToolsSessionMapper, RatesFromTheHeaderTexts) {
    struct Case {
        const char* sampleRate;
        const char* format;
        std::int64_t rate;
        double fps;
    };
    // A sample rate that is empty, no number, zero, negative or far too large falls back to 48000,
    // and a fraction is rounded, so 44100.5 becomes 44101. The frame rate is the number at the
    // front of the format text: "24." reads as 24, while "Frame" and the empty text, having none,
    // give 25.
    for (const auto& c : {Case{"48000.000000", "25 Frame", 48000, 25}, Case{"", "29.97 Drop", 48000, 29.97},
                          Case{"fast", "23.976 Frame", 48000, 23.976}, Case{"0", "Frame", 48000, 25},
                          Case{" 96000", "30", 48000, 30}, Case{"44100.5", "24.", 44101, 24},
                          Case{"-44100", "", 48000, 25}, Case{"1e300", "", 48000, 25}}) {
        const auto info = ProToolsSessionMapper::payload(mapperText({}, c.sampleRate, c.format), {}).info;
        EXPECT_EQ(info.sampleRate, c.rate) << c.sampleRate;
        EXPECT_EQ(info.timelineFPS, c.fps) << c.format;
        // The summary must read the rate by the same rules, fallbacks included, or the two would
        // disagree about one session.
        EXPECT_EQ(ProToolsSessionMapper::summary(mapperText({}, c.sampleRate)).sampleRate, c.rate);
    }
}

TEST(ProToolsSessionMapper, ASessionWithoutRowsStillMapsEveryTrack) {
    const auto payload =
        ProToolsSessionMapper::payload(mapperText({mapperTrack("A", {}), mapperTrack("B", {})}), {});
    EXPECT_EQ(payload.info.name, "Reel 1");
    EXPECT_EQ(payload.info.durationSeconds, 0);
    EXPECT_EQ(payload.info.timecodeStart, "00:00:00:00");
    // The text does say "24-bit", but the payload leaves the depth empty; it is the summary that
    // reports it.
    EXPECT_EQ(payload.info.bitDepth, std::nullopt);
    EXPECT_EQ(payload.info.durationTimecode, std::nullopt);
    ASSERT_EQ(payload.tracks.size(), 2u);
    // Track indexes count from 0, and a track without clips still takes one.
    EXPECT_EQ(payload.tracks[1].index, 1);
    EXPECT_EQ(payload.tracks[1].name, "B");
    EXPECT_TRUE(payload.tracks[1].clips.empty());
    EXPECT_EQ(payload.metadata, MapperPayload::Metadata{});
    EXPECT_TRUE(payload.videoTracks.empty());
    EXPECT_EQ(payload.summary, std::nullopt);
}

TEST(ProToolsSessionMapper, TimesCountFromTheFirstRowOfAnyTrack) {
    // 90,000 samples at 48 kHz are 1.875 s: frame 21.875 of 25, floored.
    const auto payload = ProToolsSessionMapper::payload(
        mapperText({mapperTrack("A", {mapperRow("a", 120000, 144000, "/m/a.wav")}),
                    mapperTrack("B", {mapperRow("(fade in)", 90000, 96000),
                                      mapperRow("b", 96000, 186000, "/m/b.wav")})}),
        {});
    EXPECT_EQ(payload.info.timecodeStart, "00:00:01:21");
    // The span runs from the earliest row start on any track to the latest row end: 186000 - 90000
    // = 96000 samples, which is 2 s at 48 kHz.
    EXPECT_DOUBLE_EQ(payload.info.durationSeconds, 2.0);
    // Track B's fade-in at 90000 is the zero point for both tracks, although it yields no clip of
    // its own: 120000 - 90000 = 30000.
    EXPECT_EQ(payload.tracks[0].clips[0].timelineStartSamples, 30000);
    EXPECT_EQ(payload.tracks[0].clips[0].durationSamples, 24000);
    EXPECT_EQ(payload.tracks[1].clips[0].timelineStartSamples, 6000); // the fade-in had no media to take
}

// The non-drop labels of the fractional rates fall behind real time, while the drop-frame ones
// skip labels to keep up. At 29.97 the row lies in frame 111653. Without drop that is 3721 × 30 +
// 23, or 01:02:01:23. With drop, 62 minutes skip 112 labels, and 111765 = 3725 × 30 + 15 gives
// 01:02:05;15. Drop-frame labels put a semicolon before the frames.
TEST(ProToolsSessionMapper, TheStartIsTheLabelOfTheFrameHoldingTheFirstRow) {
    // 3725.5 s: the frame holding it, counted as the session counts (at 23.976 frame 89322 is 01:02:01:18).
    const std::pair<const char*, const char*> cases[] = {
        {"23.976 Frame", "01:02:01:18"},    {"24 Frame", "01:02:05:12"},   {"25 Frame", "01:02:05:12"},
        {"29.97 Non-Drop", "01:02:01:23"},  {"29.97 Drop", "01:02:05;15"}, {"59.94 Drop", "01:02:05;30"},
        {"119.88 Non-Drop", "01:02:01:92"}, {"119.88 Drop", "01:02:05;60"}};
    // Half a second past a whole one also checks the floor: at 25 frames it is 12.5 frames, shown
    // as 12.
    for (const auto& [format, start] : cases)
        EXPECT_EQ(ProToolsSessionMapper::payload(
                      mapperText({mapperTrack("A", {mapperRow("a", 48000LL * 3725 + 24000, 48000LL * 3726,
                                                              "/m/a.wav")})},
                                 "48000", format),
                      {})
                      .info.timecodeStart,
                  start)
            << format;
}

// Rows count from the session start: the start label is the first row's frame on the session's clock,
// its start time code included (a drop-frame session's start reads as drop frame however written).
TEST(ProToolsSessionMapper, TheStartCountsFromTheSessionsStartTimecode) {
    // At 48 kHz this is 10.01 real seconds, which the fractional rates count as exactly ten
    // seconds of labels. At 25 frames it is 250.25 frames, floored to 250, so that case also moves
    // on by ten seconds, from 00:59:50:00 to 01:00:00:00.
    constexpr std::int64_t tenTimecodeSeconds = 480480; // 240 frames at 23.976, 300 at 29.97
    const struct {
        const char* format;
        const char* sessionStart;
        const char* start;
    } cases[] = {
        {"23.976 Frame", "01:00:00:00", "01:00:10:00"},
        {"29.97 Drop Frame", "01:00:00;00", "01:00:10;00"},
        {"29.97 Drop Frame", "01:00:00:00", "01:00:10;00"},
        {"25 Frame", "00:59:50:00", "01:00:00:00"},
        {"25 Frame", "not a label", "00:00:10:00"},
    };
    for (const auto& c : cases) {
        auto text = mapperText({mapperTrack("A", {mapperRow("a", tenTimecodeSeconds, tenTimecodeSeconds + 48000,
                                                            "/m/a.wav")})},
                               "48000", c.format);
        // A start that cannot be read as a label counts as zero, so the last case gives the bare
        // ten seconds.
        text.sessionStartTimecode = c.sessionStart;
        const auto payload = ProToolsSessionMapper::payload(text, {});
        EXPECT_EQ(payload.info.timecodeStart, c.start) << c.format << " " << c.sessionStart;
        // The session's start time code moves the label only. Clip positions are still measured
        // from the first row, so the single clip stands at 0.
        EXPECT_EQ(payload.tracks.at(0).clips.at(0).timelineStartSamples, 0) << c.format;
    }
}

// Far from the session's start the first row's label is still the session's own: frames at the nominal
// rate, not real seconds.
TEST(ProToolsSessionMapper, TheStartIsTheSessionsLabelFarFromTheSessionStart) {
    // Each case pairs a session start and a sample position with the label expected there; the
    // trace names the case when a check fails.
    for (const auto& c : testing::sessionTimecodeCases()) {
        SCOPED_TRACE(c.name());
        // The mapper gets the rate only as text, so the case's number and drop flag are written
        // back in the header's wording. 29.97 has to say which way it counts, as the number alone
        // would not tell.
        const auto format = c.dropFrame ? "29.97 Drop Frame"
                                        : (c.frameRate == 29.97 ? std::string("29.97 Non-Drop")
                                                                : fmt::format("{} Frame", c.frameRate));
        // Both positions have to give the same label, since a row that begins inside a frame takes
        // the label of that frame.
        for (auto at : {c.sample, c.midSample}) {
            auto text =
                mapperText({mapperTrack("A", {mapperRow("a", at, at + 48000, "/m/a.wav")})}, "48000", format);
            text.sessionStartTimecode = c.start;
            EXPECT_EQ(ProToolsSessionMapper::payload(text, {}).info.timecodeStart, c.label) << format;
        }
    }
}

TEST(ProToolsSessionMapper, SourceFilesComeFromTheRowThenTheClipListThenTheShortenedName) {
    LogCapture log;
    // Each row takes a different way to its file. "Own" carries one, "Blank" has an empty column
    // and is found in the clip list by its full name, "Dialog_03" is found as "Dialog", and
    // "Mystery" has only an empty entry, which counts as no source.
    auto text =
        mapperText({mapperTrack("Dia", {mapperRow("Dialog_03", 0, 10), mapperRow("Mystery", 10, 20),
                                        mapperRow("Own", 20, 30, "/m/own.wav"),
                                        mapperRow("Blank", 30, 40, ""), mapperRow("Room-2", 40, 50)})});
    // "Room-2" matches "Room_7" because the names on both sides are shortened to "Room" before
    // they are compared.
    text.clipFiles = {
        {"Dialog", "/m/dialog.wav"}, {"Blank", "/m/blank.wav"}, {"Room_7", "/m/room.wav"}, {"Mystery", ""}};
    const auto track = ProToolsSessionMapper::payload(text, {}).tracks.at(0);
    // "Mystery" is left out rather than kept without media, and the log line checked at the end is
    // what tells of it.
    ASSERT_THAT(mapperClipNames(track), ElementsAre("Dialog_03", "Own", "Blank", "Room-2"));
    EXPECT_EQ(track.clips[0].originalMediaPaths, std::vector<std::string>{"/m/dialog.wav"});
    EXPECT_EQ(track.clips[1].index, 2); // the dropped clip's position is not reused
    EXPECT_EQ(track.clips[1].originalMediaPaths, std::vector<std::string>{"/m/own.wav"});
    EXPECT_EQ(track.clips[2].originalMediaPaths, std::vector<std::string>{"/m/blank.wav"});
    EXPECT_EQ(track.clips[3].originalMediaPaths, std::vector<std::string>{"/m/room.wav"});
    EXPECT_EQ(track.clips[3].originalName, std::nullopt);
    EXPECT_EQ(track.clips[3].mobID, std::nullopt);
    EXPECT_EQ(track.clips[3].channelCount, std::nullopt);
    EXPECT_THAT(log.messages("[PTX]", "ptsl"), ElementsAre("[PTX] No source for \"Mystery\" on \"Dia\""));
}

TEST(ProToolsSessionMapper, SourcePointsFollowTheRangeAndTheFadesFoldedIn) {
    // The zero point is the fade-in at 1000. Rows whose names stand in brackets are fades: they
    // yield no clips of their own but lengthen a neighbour.
    auto text = mapperText({mapperTrack(
        "Dia", {mapperRow("(fade in)", 1000, 1200), mapperRow("Take-2", 1200, 2000, "/m/t.wav"),
                mapperRow("(cross fade)", 2000, 2100), mapperRow("Next", 2100, 3000, "/m/n.wav"),
                mapperRow("Early", 4000, 5000, "/m/e.wav"), mapperRow("Loose", 6000, 7000, "/m/l.wav")})});
    // Ranges are in samples of the source file and keyed by clip name. "Take-2" has no entry of
    // its own and is found under the shortened name.
    const ProToolsSessionMapper::SourceRanges ranges{
        {"Take", {500, 1300}}, {"Next", {0, 900}}, {"Early", {-10, 990}}};
    const auto clips = ProToolsSessionMapper::payload(text, ranges).tracks.at(0).clips;
    ASSERT_EQ(clips.size(), 4u);
    // Take-2 uses Take's range, is lengthened over the fade-in and over the cross-fade after it.
    EXPECT_EQ(clips[0].timelineStartSamples, 0);
    // The row's own 800 samples, plus 200 of fade-in and 100 of cross-fade.
    EXPECT_EQ(clips[0].durationSamples, 1100);
    // The source points widen with the clip: 500 - 200 = 300 at the front and 1300 + 100 = 1400 at
    // the back. The source range is then 1100 samples long, the same as the clip on the timeline.
    EXPECT_EQ(clips[0].sourceInSamples, 300);
    EXPECT_EQ(clips[0].sourceOutSamples, 1400);
    EXPECT_EQ(clips[1].sourceInSamples, 0);
    EXPECT_EQ(clips[1].sourceOutSamples, 900);
    EXPECT_EQ(clips[2].sourceInSamples, 0); // never negative
    // "Loose" has no range under any name, so its points stay empty instead of being taken as 0,
    // which would claim a known start.
    EXPECT_EQ(clips[3].sourceInSamples, std::nullopt);
    EXPECT_EQ(clips[3].sourceOutSamples, std::nullopt);
}

TEST(ProToolsSessionMapper, StereoSidesFromTrackThenClipNames) {
    struct Case {
        const char* track;
        std::vector<const char*> clips;
        std::optional<std::string> side;
    };
    // A mark on the track's name wins over its clips, as in "Boom.L" holding "a.R". Otherwise the
    // marked clips must agree, and unmarked ones such as "b" do not count against them. The mark
    // is one letter in either case after a dot or underscore. A trailing "-3" is ignored, but "_2"
    // is not, and "Left" written out is no mark.
    for (const auto& c :
         {Case{"Boom.L", {"a.R"}, "left"}, Case{"Amb_r", {}, "right"}, Case{"Boom", {"a.L", "b.l-3"}, "left"},
          Case{"Boom", {"a_R", "b"}, "right"}, Case{"Boom", {"a.L", "b.R"}, std::nullopt},
          Case{"Boom", {"a", "b.Left"}, std::nullopt}, Case{"Boom", {"a_l_2"}, std::nullopt}}) {
        std::vector<MapperText::Row> rows;
        // Five samples of gap between the rows keep them separate clips, so each name has its own
        // say.
        for (std::size_t i = 0; i < c.clips.size(); ++i)
            rows.push_back(mapperRow(c.clips[i], 10 * i, 10 * i + 5, "/m/x.wav"));
        const auto payload = ProToolsSessionMapper::payload(mapperText({mapperTrack(c.track, rows)}), {});
        EXPECT_EQ(payload.tracks.at(0).channel, c.side) << c.track << " " << c.clips.size();
        // The rows name no channel, so the width stays unknown even where a side was found.
        EXPECT_EQ(payload.tracks.at(0).channelCount, std::nullopt);
    }
}

// The export lists a clip of a track of several channels once per channel.
TEST(ProToolsSessionMapper, ATrackOfSeveralChannelsHoldsEachClipOnceAtItsWidth) {
    auto onChannel = [](std::int64_t channel, const char* name, std::int64_t start) {
        auto row = mapperRow(name, start, start + 10, "/m/a.wav");
        row.channel = channel;
        return row;
    };
    // "Amb" comes six times at the same place under one name, once for each channel. The stereo
    // rows share a place but differ in name.
    std::vector<MapperText::Row> surround, stereo;
    for (std::int64_t ch = 1; ch <= 6; ++ch)
        surround.push_back(onChannel(ch, "Amb", 0));
    // The condition lets one name through for each channel: "Door.L" on channel 1 and "Door.R" on
    // channel 2, both starting at 20.
    for (std::int64_t ch = 1; ch <= 2; ++ch)
        for (const char* side : {"Door.L", "Door.R"})
            if ((ch == 1) == (std::string(side) == "Door.L")) stereo.push_back(onChannel(ch, side, 20));
    const auto payload = ProToolsSessionMapper::payload(
        mapperText({mapperTrack("Sfx 5", surround), mapperTrack("Sfx 2", stereo),
                    mapperTrack("Sfx 1", {onChannel(1, "Hit.L", 0)})}),
        {});
    const auto& wide = payload.tracks.at(0);
    // The width comes from the channels of the rows, here 1 to 6, and is given on the track as
    // well as on its clip.
    EXPECT_EQ(wide.channelCount, 6);
    ASSERT_THAT(mapperClipNames(wide), ElementsAre("Amb"));
    EXPECT_EQ(wide.clips[0].channelCount, 6);
    const auto& pair = payload.tracks.at(1);
    EXPECT_EQ(pair.channelCount, 2);
    // The two halves become one clip, which keeps the name found on the first channel.
    EXPECT_THAT(mapperClipNames(pair), ElementsAre("Door.L"));
    EXPECT_EQ(pair.channel, std::nullopt) << "a stereo track is no left half for its clips' names";
    // Rows on channel 1 alone give no width, so this track still counts as one half of a pair and
    // takes its side from "Hit.L".
    EXPECT_EQ(payload.tracks.at(2).channelCount, std::nullopt);
    EXPECT_EQ(payload.tracks.at(2).channel, "left");
}

// Unlike the payload, the summary needs no media and does not fold fades in: the two rows of A,
// fade included, and the one of B make 3.
TEST(ProToolsSessionMapper, SummaryCountsEveryRow) {
    auto text = mapperText({mapperTrack("A", {mapperRow("(fade in)", 0, 5), mapperRow("a", 5, 10)}),
                            mapperTrack("B", {mapperRow("b", 0, 10)})});
    EXPECT_EQ(ProToolsSessionMapper::summary(text),
              (ProToolsSessionMapper::Summary{"Reel 1", 48000, 24, 2, 3}));
    // The depth is the whole number at the front of the text, so "32-bit float" gives 32. No
    // digits, or a number too large for 64 bits, gives no depth rather than a wrong one.
    for (const auto& [depth, expected] : std::vector<std::pair<std::string, std::optional<std::int64_t>>>{
             {"32-bit float", 32},
             {"", std::nullopt},
             {"bits", std::nullopt},
             {"99999999999999999999", std::nullopt}}) {
        text.bitDepth = depth;
        EXPECT_EQ(ProToolsSessionMapper::summary(text).bitDepth, expected) << depth;
    }
}

TEST(ProToolsSessionMapper, MapsTheCorpusSampleTimesExport) {
    KADRO_REQUIRE_CORPUS(corpus);
    std::ifstream in(corpus / "session-text/dawfilekit/SessionText_TimeFormats_Samples_PT2022.9.txt");
    ASSERT_TRUE(in) << "the export is missing from the corpus";
    std::stringstream content;
    content << in.rdbuf();
    const auto text = norvi::protools::SessionTextParser::parse(content.str());
    LogCapture log;
    // The first clip is given a range on purpose: knowing which samples it uses does not replace a
    // source file, so it is still dropped.
    const auto payload = ProToolsSessionMapper::payload(text, {{"Audio Clip 1 Name", {0, 642000}}});
    // The export lists no clip files, so no clip has media to play.
    EXPECT_EQ(payload.info.name, "Test");
    EXPECT_EQ(payload.info.sampleRate, 48000);
    EXPECT_EQ(payload.info.timelineFPS, 23.976);
    // 401408 samples are about 8.36 s, or 200 whole frames at 23.976. Counted 24 to the second,
    // these are 8 seconds and 8 frames after the start.
    EXPECT_EQ(payload.info.timecodeStart, "23:57:08:08"); // 401408 samples after its 23:57:00:00 start
    EXPECT_DOUBLE_EQ(payload.info.durationSeconds, (1843200 - 401408) / 48000.0);
    // Losing all their clips does not remove the tracks, and the summary below still counts both
    // rows.
    ASSERT_EQ(payload.tracks.size(), 2u);
    EXPECT_EQ(payload.tracks[0].name, "Audio A");
    EXPECT_TRUE(payload.tracks[0].clips.empty());
    EXPECT_THAT(log.messages("[PTX]", "ptsl"),
                ElementsAre("[PTX] No source for \"Audio Clip 1 Name\" on \"Audio A\"",
                            "[PTX] No source for \"Audio Clip 2 Name\" on \"Audio B\""));
    EXPECT_EQ(ProToolsSessionMapper::summary(text),
              (ProToolsSessionMapper::Summary{"Test", 48000, 24, 2, 2}));
}

// No path list at all and an empty list are different values, and the tests below use both.
MapperPayload::Clip mediaClip(std::optional<std::vector<std::string>> paths) {
    MapperPayload::Clip c;
    c.name = "c";
    c.originalMediaPaths = std::move(paths);
    return c;
}

// The clips cover the awkward cases: an MXF file followed by another path, no list, an empty list,
// an MXF file only in second place, the extension in capitals, and a path already used on the
// other track.
MapperPayload mediaPayload() {
    MapperPayload p;
    p.tracks.resize(2);
    p.tracks[0].clips = {mediaClip(std::vector<std::string>{"/m/a.mxf", "/m/x.wav"}), mediaClip(std::nullopt),
                         mediaClip(std::vector<std::string>{})};
    p.tracks[1].clips = {mediaClip(std::vector<std::string>{"/m/b.wav", "/m/c.mxf"}),
                         mediaClip(std::vector<std::string>{"/m/CLIP.MXF"}),
                         mediaClip(std::vector<std::string>{"/m/a.mxf"})};
    return p;
}

TEST(ProToolsSessionMedia, ListsEachFirstMXFPathOnce) {
    // Only the first path of a clip counts, so "/m/c.mxf" is not listed. The extension matches in
    // either case, the path keeps its own spelling, and the order is that of first appearance.
    EXPECT_THAT(ProToolsSessionMedia::mxfPaths(mediaPayload()), ElementsAre("/m/a.mxf", "/m/CLIP.MXF"));
    EXPECT_TRUE(ProToolsSessionMedia::mxfPaths(MapperPayload{}).empty());
}

TEST(ProToolsSessionMedia, ReplacesFirstPathsByTheTable) {
    EXPECT_EQ(ProToolsSessionMedia::replacing({}, mediaPayload()), mediaPayload());
    // The entry for "/m/c.mxf" has no effect, because that path stands second in its clip.
    const auto replaced =
        ProToolsSessionMedia::replacing({{"/m/a.mxf", "/t/a.wav"}, {"/m/c.mxf", "/t/c.wav"}}, mediaPayload());
    auto expected = mediaPayload();
    // The new path replaces the clip's whole list, so "/m/x.wav" goes as well.
    expected.tracks[0].clips[0].originalMediaPaths = std::vector<std::string>{"/t/a.wav"};
    // One table entry serves every clip that begins with that path, on whichever track it lies.
    expected.tracks[1].clips[2].originalMediaPaths = std::vector<std::string>{"/t/a.wav"};
    EXPECT_EQ(replaced, expected); // a second path is never looked at
}

} // namespace
} // namespace kadro::testing
