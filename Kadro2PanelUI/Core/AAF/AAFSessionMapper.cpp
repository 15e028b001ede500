/*
 * Turns a session payload into a project in one pass. Clips are stored once in the project's map,
 * while tracks hold only a clip id and a start position, so the two must be kept in step whenever
 * a track is added or removed. Video tracks are mapped first, then audio tracks, whose names are
 * cleaned up only after all their clips are in the map. The URL helpers turn locators and paths
 * into one escaped form of file URL.
 */
#include "Kadro2PanelUI/Core/AAF/AAFSessionMapper.h"

#include "KadroApp/Project/TrackNameCleanup.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "Morvane/Extraction/ExternalMedia.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <regex>

namespace kadro {
namespace {

using morvane::AAFSessionPayload;

// The suffix counts only at the very end and in this exact case. The stereo pass runs first:
// "Music (Mono) (Stereo)" becomes "Music", while "Music (Stereo) (Mono)" loses only its last part.
std::string mapperTrackName(const std::string& name) {
    static const std::regex stereo(R"(\s*\(Stereo\)$)");
    static const std::regex mono(R"(\s*\(Mono\)$)");
    return std::regex_replace(std::regex_replace(name, stereo, ""), mono, "");
}

// Rounded half away from zero, held inside the 64-bit range (NaN gives 0).
std::int64_t mapperSamples(double value) { return saturatingInt64(std::round(value)); }

// Any other text, like a missing one, leaves the channel unset.
std::optional<Track::Channel> mapperChannel(const std::optional<std::string>& text) {
    if (text == "left") return Track::Channel::left;
    if (text == "right") return Track::Channel::right;
    if (text == "stereo") return Track::Channel::stereo;
    return std::nullopt;
}

// Returns the track but also writes its clips into the project, so the caller has only the track
// left to store.
Track mapperVideoTrack(const AAFSessionPayload::VideoTrack& from, Project& project) {
    Track track;
    track.id = {Uuid::random()};
    track.name = track.proToolsName = mapperTrackName(from.name);
    track.category = ClipCategory::video;
    track.mediaType = MediaType::video;
    track.channelCount = 1;
    for (const auto& v : from.clips) {
        Clip clip;
        clip.id = {Uuid::random()};
        clip.name = v.name;
        clip.mediaType = MediaType::video;
        clip.durationSamples = v.durationSamples;
        clip.channelCount = 1;
        clip.originalTrackName = track.name;
        clip.sourceMediaName = v.sourceFile;
        // The placement is recorded while the clip is still intact; the next line moves it into
        // the map.
        track.clips.push_back({clip.id, v.timelineStartSamples});
        project.clips.emplace(clip.id, std::move(clip));
    }
    return track;
}

std::vector<Marker> mapperMarkers(const AAFSessionPayload& payload,
                                  const std::optional<FrameRate>& timelineRate) {
    std::vector<Marker> out;
    const auto& tier2 = payload.metadata.tier2;
    // A payload without the second metadata tier, or without markers in it, gives an empty list.
    if (!tier2 || !tier2->markers) return out;
    for (const auto& m : *tier2->markers) {
        Marker marker;
        marker.comment = m.comment.value_or("");
        marker.kind = {m.kind};
        // A marker without a frame position is still kept, at its default position, and so is
        // every marker when there is no rate. Frame 50 at 25 frames a second lies 2 seconds in,
        // which at 48 kHz is sample 96000.
        if (m.positionFrames && timelineRate)
            marker.positionSamples =
                TimecodeClock::firstSample(*m.positionFrames, payload.info.sampleRate, *timelineRate);
        out.push_back(std::move(marker));
    }
    return out;
}

// The slash is let through so that a path keeps its separators. A percent sign is not, so it gets
// escaped itself.
bool mapperUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

std::string AAFSessionMapper::fileURL(const std::string& path) {
    std::string out = "file://";
    // Works byte by byte, so a blank becomes "%20" and a two-byte UTF-8 "é" becomes "%C3%A9". The
    // path must arrive unescaped: "%20" in it would come out as "%2520".
    for (unsigned char c : path) out += mapperUnreserved(c) ? std::string(1, char(c)) : fmt::format("%{:02X}", c);
    return out;
}

std::optional<std::string> AAFSessionMapper::mediaURL(const std::string& from) {
    if (from.starts_with("file:")) {
        std::string_view rest(from);
        rest.remove_prefix(5);
        if (rest.starts_with("//")) rest.remove_prefix(2);
        // Nine characters are removed, not ten, so that the slash after the host name stays as the
        // start of the path.
        if (rest.starts_with("localhost/")) rest.remove_prefix(9);
        if (rest.starts_with("/")) return fileURL(morvane::ExternalMedia::percentDecode(rest));
        return std::nullopt;
    }
    // A plain path is taken literally: a percent sign in it belongs to the file name and is
    // escaped, not decoded.
    if (from.starts_with("/")) return fileURL(from);
    return std::nullopt;
}

std::optional<std::string> AAFSessionMapper::fileName(const std::string& ofLocator) {
    std::string text = ofLocator;
    while (text.size() > 1 && text.ends_with('/')) text.pop_back();
    // Trailing slashes are gone by now, so "/media/a%20b.wav/" yields "a b.wav". A text without a
    // slash is its own last component, and a lone "/" yields none.
    const auto slash = text.rfind('/');
    const auto last = slash == std::string::npos || text == "/" ? text : text.substr(slash + 1);
    if (last.empty() || last == "/") return std::nullopt;
    return morvane::ExternalMedia::percentDecode(last);
}

Clip AAFSessionMapper::clip(const AAFSessionPayload::Clip& from, const std::string& onTrackNamed) {
    std::optional<std::string> firstPath;
    if (from.originalMediaPaths && !from.originalMediaPaths->empty()) firstPath = from.originalMediaPaths->front();
    Clip clip;
    clip.id = {Uuid::random()};
    clip.name = from.name;
    clip.sourceMediaName = from.sourceChannelMedia ? fileName(*from.sourceChannelMedia) : std::nullopt;
    // The fallback is the whole first original path, not just its last component.
    if (!clip.sourceMediaName) clip.sourceMediaName = firstPath;
    // An extracted file takes precedence over the original media. Source in and out points are
    // carried over only for a clip that refers to its original media; otherwise they keep their
    // defaults.
    if (from.extractedEssencePath) {
        clip.fileURL = fileURL(*from.extractedEssencePath);
    } else {
        // A path that is neither a file URL nor absolute leaves the clip without a URL.
        if (firstPath) clip.fileURL = mediaURL(*firstPath);
        clip.sourceInSamples = from.sourceInSamples;
        clip.sourceOutSamples = from.sourceOutSamples;
    }
    clip.mediaType = MediaType::audio;
    clip.durationSamples = from.durationSamples;
    clip.channelCount = from.channelCount.value_or(1);
    clip.metadata = from.metadata.value_or(std::map<std::string, std::string>{});
    clip.originalTrackName = onTrackNamed;
    clip.sourceMobID = from.mobID;
    clip.sourceChannel = from.sourceChannel;
    return clip;
}

Project AAFSessionMapper::project(const AAFSessionPayload& from) {
    const auto sampleRate = from.info.sampleRate;
    Project project;
    std::vector<Track> videoTracks;
    for (const auto& v : from.videoTracks) videoTracks.push_back(mapperVideoTrack(v, project));

    std::vector<Track> audioTracks;
    for (const auto& a : from.tracks) {
        Track track;
        track.id = {Uuid::random()};
        track.name = track.proToolsName = mapperTrackName(a.name);
        for (const auto& c : a.clips) {
            auto mapped = clip(c, track.name);
            track.clips.push_back({mapped.id, c.timelineStartSamples});
            project.clips.emplace(mapped.id, std::move(mapped));
        }
        // The payload's raw name is tested, because the suffix is already gone from the track's
        // name. "Music (Stereo)" without a count gives a track "Music" with 2 channels.
        track.channelCount = a.channelCount.value_or(a.name.ends_with("(Stereo)") ? 2 : 1);
        track.channel = mapperChannel(a.channel);
        track.category = ClipCategory::others;
        track.mediaType = MediaType::audio;
        track.sourceTrackIndex = a.index;
        audioTracks.push_back(std::move(track));
    }
    // Names are made unique before the stereo collisions are resolved, and the clip map must
    // already hold the audio clips because it is passed along.
    auto resolution = TrackNameCleanup::resolvingStereoBaseCollisions(
        TrackNameCleanup::deduplicatingProToolsNames(std::move(audioTracks)), project.clips);
    // Clips of removed tracks are erased too; otherwise they would stay in the map with their
    // track gone and be counted in the log line.
    for (const auto& removed : resolution.removed)
        for (const auto& placed : removed.clips) project.clips.erase(placed.clipID);

    project.tracks = std::move(videoTracks);
    project.tracks.insert(project.tracks.end(), resolution.tracks.begin(), resolution.tracks.end());
    // Without a timeline rate the markers count 25 frames a second.
    project.markers = mapperMarkers(from, from.info.timelineFPS ? from.timelineRate() : FrameRate{});
    project.name = from.info.name.value_or("Untitled Project");
    project.sampleRate = sampleRate;
    // 10.5 seconds at 48 kHz give 504000 samples.
    project.durationSamples = mapperSamples(from.info.durationSeconds * double(sampleRate));
    project.frameRate = from.info.timelineFPS.value_or(25); // the payload's number; Project::rate() reads it
    project.startTimecode = from.info.timecodeStart.value_or("00:00:00:00");
    Log::aaf().info("Mapped " + Log::quoted(project.name) + ": " + std::to_string(resolution.tracks.size()) +
                    " audio tracks, " + std::to_string(from.videoTracks.size()) + " video tracks, " +
                    std::to_string(project.clips.size()) + " clips, " + std::to_string(project.markers.size()) +
                    " markers");
    return project;
}

} // namespace kadro
