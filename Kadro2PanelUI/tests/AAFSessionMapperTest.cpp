// The AAF session mapper: payload fixtures for the naming, channel, media, marker and clean-up rules.
#include "Kadro2PanelUI/Core/AAF/AAFSessionMapper.h"

#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>

namespace kadro {
namespace {

using morvane::AAFSessionPayload;

// A clip with a place and a length but no media, source range or identifier, which a test adds
// when it needs them.
AAFSessionPayload::Clip payloadClip(std::string name, std::int64_t start, std::int64_t duration = 100) {
    AAFSessionPayload::Clip c;
    c.name = std::move(name);
    c.timelineStartSamples = start;
    c.durationSamples = duration;
    return c;
}

// The index is the track's number in the AAF. It comes back as sourceTrackIndex, whatever place
// the track gets in the project.
AAFSessionPayload::Track payloadTrack(std::string name, std::vector<AAFSessionPayload::Clip> clips, std::int64_t index = 0) {
    AAFSessionPayload::Track t;
    t.index = index;
    t.name = std::move(name);
    t.clips = std::move(clips);
    return t;
}

// A 48 kHz payload with one marker per given frame. A missing frame still makes a marker, one
// without a position.
AAFSessionPayload withMarkers(std::optional<double> fps, std::vector<std::optional<std::int64_t>> frames) {
    AAFSessionPayload p;
    p.info.sampleRate = 48000;
    p.info.timelineFPS = fps;
    // Tier 2 and its marker list are both optional, so each has to be created before a marker can
    // be added.
    p.metadata.tier2 = AAFSessionPayload::Tier2{};
    p.metadata.tier2->markers.emplace();
    for (auto f : frames) p.metadata.tier2->markers->push_back({"CommentMarker", f, {}, {}});
    return p;
}

// A track holds placements that name their clips by identifier, and the clips themselves sit in
// the project's map. Both lookups use at(), so a placement whose clip is gone throws instead of
// reading something undefined.
const Clip& clipOn(const Project& project, const Track& track, std::size_t i = 0) {
    return project.clips.at(track.clips.at(i).clipID);
}

// With no name, start or frame rate in the payload, the mapper fills in defaults; the length is
// 2.5 s x 48000 = 120000 samples.
TEST(AAFSessionMapper, ProjectFactsAndDefaults) {
    AAFSessionPayload bare;
    bare.info.sampleRate = 48000;
    bare.info.durationSeconds = 2.5;
    const auto p = AAFSessionMapper::project(bare);
    EXPECT_EQ(p.name, "Untitled Project");
    EXPECT_EQ(p.startTimecode, "00:00:00:00");
    EXPECT_EQ(p.frameRate, 25);
    EXPECT_EQ(p.durationSamples, 120000);

    // Beyond 64 bits of samples (or not finite) the duration is clamped, never converted undefined.
    bare.info.durationSeconds = 1e300;
    EXPECT_EQ(AAFSessionMapper::project(bare).durationSamples, std::numeric_limits<std::int64_t>::max());
    bare.info.durationSeconds = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(AAFSessionMapper::project(bare).durationSamples, std::numeric_limits<std::int64_t>::min());
    bare.info.durationSeconds = std::numeric_limits<double>::quiet_NaN();
    // Not a number has no nearer end to clamp to, so it becomes 0.
    EXPECT_EQ(AAFSessionMapper::project(bare).durationSamples, 0);
}

TEST(AAFSessionMapper, MarkerPositions) {
    struct Case {
        std::optional<double> fps;
        std::optional<std::int64_t> frame;
        std::int64_t sample;
    };
    // A position is frame / rate x 48000. At 25 fps, frame 25 is one second, 48000 samples. At
    // 23.976, one frame is 2002.002 samples, kept as 2002. With no rate the default of 25 applies,
    // so frame 50 is two seconds. A rate that cannot be used or a missing frame gives 0, and the
    // extreme frames clamp to the ends of 64 bits.
    const Case cases[] = {
        {25, 25, 48000},
        {23.976, 1, 2002},
        {std::nullopt, 50, 96000},
        {25, std::nullopt, 0},
        {0, 25, 0},
        {-25, 25, 0},
        // A rate below half a frame a second is no frame rate.
        {1e-300, 25, 0},
        {25, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
        {25, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()}};
    for (const auto& c : cases) {
        const auto p = AAFSessionMapper::project(withMarkers(c.fps, {c.frame}));
        // The marker is kept even when its position cannot be worked out.
        ASSERT_EQ(p.markers.size(), 1u);
        EXPECT_EQ(p.markers[0].positionSamples, c.sample) << c.fps.value_or(-1) << " " << c.frame.value_or(-1);
        EXPECT_EQ(p.markers[0].kind.rawValue, "CommentMarker");
        // A marker without a comment gets an empty string.
        EXPECT_EQ(p.markers[0].comment, "");
    }
}

TEST(AAFSessionMapper, TrackNamesChannelsAndOrder) {
    AAFSessionPayload p;
    p.info.sampleRate = 48000;
    p.info.name = "Reel";
    AAFSessionPayload::VideoTrack video;
    video.name = "V1 (Mono)";
    video.clips = {{0, "pic", 10, 20, "pic.mov"}};
    p.videoTracks = {video};
    // The suffix counts only when spelled "(Stereo)": it is then cut from the name and makes two
    // channels. In lower case it stays part of the name and the track keeps one channel.
    auto stereo = payloadTrack("Music (Stereo)", {payloadClip("m", 0)}, 3);
    auto lower = payloadTrack("FX (stereo)", {payloadClip("f", 0)}, 4);
    auto withChannel = payloadTrack("Dia", {payloadClip("d", 0)}, 5);
    withChannel.channelCount = 1;
    withChannel.channel = "left";
    auto capital = payloadTrack("Dia", {payloadClip("d2", 0)}, 6);
    // Channel names are matched by exact case, so "Left" gives no channel while "left" above does.
    capital.channel = "Left";
    // Video tracks come first in the project, so these four land at positions 1 to 4.
    p.tracks = {stereo, lower, withChannel, capital};

    const auto project = AAFSessionMapper::project(p);
    ASSERT_EQ(project.tracks.size(), 5u);
    const auto& v = project.tracks[0];
    EXPECT_EQ(v.name, "V1");
    EXPECT_EQ(v.category, ClipCategory::video);
    EXPECT_EQ(v.mediaType, MediaType::video);
    EXPECT_EQ(v.clips[0].startSample, 10);
    EXPECT_EQ(clipOn(project, v).sourceMediaName, "pic.mov");
    EXPECT_EQ(clipOn(project, v).originalTrackName, "V1");

    EXPECT_EQ(project.tracks[1].name, "Music");
    EXPECT_EQ(project.tracks[1].channelCount, 2);
    // The payload's index, 3, and not the position, 1.
    EXPECT_EQ(project.tracks[1].sourceTrackIndex, 3);
    EXPECT_EQ(project.tracks[1].category, ClipCategory::others);
    EXPECT_EQ(project.tracks[2].name, "FX (stereo)");
    EXPECT_EQ(project.tracks[2].channelCount, 1);
    EXPECT_EQ(project.tracks[3].channel, Track::Channel::left);
    EXPECT_EQ(project.tracks[4].channel, std::nullopt);
    // Two tracks of one name: the second gets ".1".
    EXPECT_EQ(project.tracks[3].proToolsName, "Dia");
    EXPECT_EQ(project.tracks[4].proToolsName, "Dia.1");
}

TEST(AAFSessionMapper, ClipMedia) {
    // A clip's media fields on the left, then what the mapped clip must show. keepsRange says
    // whether the source in point survives.
    struct Case {
        std::optional<std::vector<std::string>> paths;
        std::optional<std::string> channelMedia;
        std::optional<std::string> extracted;
        std::optional<std::string> url;
        std::optional<std::string> mediaName;
        bool keepsRange;
    };
    // An absolute path becomes a percent-encoded file URL, and one that is a file URL already is
    // not encoded again. Relative paths and web addresses give no URL but stay as the name. The
    // channel's own media, if given, supplies the name by its last decoded part; "/" has none, so
    // there is no name. Extracted audio takes over the URL, and the source range is dropped with
    // it.
    const Case cases[] = {
        {std::vector<std::string>{"/Media/A 01.wav"}, std::nullopt, std::nullopt, "file:///Media/A%2001.wav",
         "/Media/A 01.wav", true},
        {std::vector<std::string>{"file:///Media/A%2001.wav"}, "file:///Media/B%2002.wav", std::nullopt,
         "file:///Media/A%2001.wav", "B 02.wav", true},
        {std::vector<std::string>{"Media/rel.wav"}, std::nullopt, std::nullopt, std::nullopt, "Media/rel.wav", true},
        {std::vector<std::string>{"http://host/a.wav"}, std::nullopt, std::nullopt, std::nullopt, "http://host/a.wav", true},
        {std::vector<std::string>{"/Media/A.wav"}, std::nullopt, "/tmp/ext_A.wav", "file:///tmp/ext_A.wav",
         "/Media/A.wav", false},
        {std::nullopt, "/", std::nullopt, std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        AAFSessionPayload p;
        p.info.sampleRate = 48000;
        auto clip = payloadClip("c", 0);
        clip.originalMediaPaths = c.paths;
        clip.sourceChannelMedia = c.channelMedia;
        clip.extractedEssencePath = c.extracted;
        // Set in every case, so a missing in point afterwards was taken out by the mapper.
        clip.sourceInSamples = 10;
        clip.sourceOutSamples = 20;
        clip.mobID = "urn:mob";
        p.tracks = {payloadTrack("A", {clip})};
        const auto project = AAFSessionMapper::project(p);
        const auto& mapped = clipOn(project, project.tracks[0]);
        EXPECT_EQ(mapped.fileURL, c.url) << c.paths.value_or(std::vector<std::string>{""}).front();
        EXPECT_EQ(mapped.sourceMediaName, c.mediaName);
        EXPECT_EQ(mapped.sourceInSamples.has_value(), c.keepsRange);
        EXPECT_EQ(mapped.channelCount, 1);
        EXPECT_EQ(mapped.sourceMobID, "urn:mob");
        EXPECT_EQ(mapped.originalTrackName, "A");
    }
}

TEST(AAFSessionMapper, BaseTrackOnItsPairIsRemovedWithItsClipsAndLogged) {
    AAFSessionPayload p;
    p.info.sampleRate = 48000;
    p.info.name = "Pairs";
    auto clip = payloadClip("a", 0);
    clip.mobID = "urn:amb";
    // The same clip, with the same identifier and start, lies on the base track and on both halves
    // of the pair. That makes "Amb" a repeat of "Amb_L" and "Amb_R".
    p.tracks = {payloadTrack("Amb", {clip}, 0), payloadTrack("Amb_L", {clip}, 1), payloadTrack("Amb_R", {clip}, 2)};
    // Must exist before the mapping, which writes the line checked below.
    testing::LogCapture log;
    const auto project = AAFSessionMapper::project(p);
    ASSERT_EQ(project.tracks.size(), 2u);
    EXPECT_EQ(project.tracks[0].name, "Amb_L");
    // The base track's clip leaves the map as well, so no clip remains without a track.
    EXPECT_EQ(project.clips.size(), 2u);
    // The counts are those after the clean-up: 2 tracks and 2 clips, not 3.
    EXPECT_EQ(log.messages("Mapped", "aaf"),
              std::vector<std::string>{"Mapped \"Pairs\": 2 audio tracks, 0 video tracks, 2 clips, 0 markers"});
}

TEST(AAFSessionMapper, MappingTwiceDiffersOnlyInIdentifiers) {
    AAFSessionPayload p;
    p.info.sampleRate = 48000;
    p.tracks = {payloadTrack("A", {payloadClip("a", 5)})};
    auto first = AAFSessionMapper::project(p);
    auto second = AAFSessionMapper::project(p);
    // Tracks and clips get fresh identifiers on each mapping, so results of two runs cannot be
    // matched by identifier.
    EXPECT_NE(first.tracks[0].id, second.tracks[0].id);
    EXPECT_NE(first.tracks[0].clips[0].clipID, second.tracks[0].clips[0].clipID);
    // Each project holds one clip, so the first in the map is the one to compare. It is copied
    // because its identifier is overwritten next.
    auto c1 = first.clips.begin()->second;
    auto c2 = second.clips.begin()->second;
    // With the identifiers made equal, the comparison covers every other field.
    c2.id = c1.id;
    EXPECT_EQ(c1, c2);
}

} // namespace
} // namespace kadro
