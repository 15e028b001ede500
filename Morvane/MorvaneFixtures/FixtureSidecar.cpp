/*
 * Turns a scenario into the values a test expects to find in the AAF, and moves them to and from
 * JSON. FixtureSidecar::of() validates first, then derives tracks, markers and media from the
 * scenario alone, so the result is independent of the AAF that was written. The field lists tie
 * each record's members to its JSON keys. mediaPath() and placementText() settle where a source
 * belongs, and FixtureWriter uses the same mediaPath() when it writes the files.
 */
#include "Morvane/MorvaneFixtures/FixtureSidecar.h"
#include "KadroShared/Core/Utils/AtomicFile.h"
#include <fstream>
#include <stdexcept>

namespace morvane::fixtures {

namespace {

// The suffix match is case-sensitive: "Dial_L" is left, "Dial_l" is mono.
std::string channelOf(const std::string& trackName) {
    if (trackName.ends_with("_L")) return "left";
    if (trackName.ends_with("_R")) return "right";
    return "mono";
}

// Relies on a validated scenario: clips in timeline order, no negative starts, and no plain fade
// on either side of a crossfade.
SidecarTrack sidecarTrack(const FixtureScenario& scenario, const ScenarioTrack& track) {
    SidecarTrack out{track.name, channelOf(track.name), {}, {}};
    const auto& rate = scenario.rate;
    for (std::size_t i = 0; i < track.clips.size(); ++i) {
        const auto& clip = track.clips[i];
        // A crossfade is stored on the later clip only, so the earlier one has to look ahead to
        // learn its fade-out.
        const bool crossfadeOut = i + 1 < track.clips.size() && track.clips[i + 1].crossfade > 0;
        const std::int64_t fadeOut = crossfadeOut ? track.clips[i + 1].crossfade : clip.fadeOut;
        // Multiplies before dividing, so the division rounds down only once, to the frame the clip
        // starts in. At 48 kHz and 25/1, starts 96000 and 97919 both give frame 50; 97920 gives
        // 51.
        const std::int64_t frame = clip.start * rate.editRateNumerator() /
                                   (std::int64_t{rate.editRateDenominator()} * scenario.sampleRate);
        out.clips.push_back({clip.clipName(), clip.source, clip.start, clip.end(), clip.sourceOffset,
                             clip.crossfade > 0 ? clip.crossfade : clip.fadeIn, fadeOut,
                             rate.timecode(scenario.startFrames + frame)});
        // Listed once, by the later clip; validation makes the range end where the previous clip
        // ends. The two tests below read the clip's own fades, not the merged values above, or the
        // crossfade would be listed again as a fade out.
        if (clip.crossfade > 0) out.fades.push_back({"cross fade", clip.start, clip.start + clip.crossfade});
        if (clip.fadeIn > 0) out.fades.push_back({"fade in", clip.start, clip.start + clip.fadeIn});
        // A clip ending at 96000 with a fade-out of 4800 lists the range 91200 to 96000.
        if (clip.fadeOut > 0) out.fades.push_back({"fade out", clip.end() - clip.fadeOut, clip.end()});
    }
    return out;
}

} // namespace

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, SidecarFade>& r) {
    f.required("kind", r.kind);
    f.required("start", r.start);
    f.required("end", r.end);
}
KADRO_RECORD_FIELDS(SidecarFade);

// The strings are the keys in the JSON and may differ from the members, as "source_file" does;
// changing one changes the file format, while renaming a member does not.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, SidecarClip>& r) {
    f.required("name", r.name);
    f.required("source_file", r.sourceFile);
    f.required("start", r.start);
    f.required("end", r.end);
    f.required("source_offset", r.sourceOffset);
    f.defaulted("fade_in", r.fadeIn);
    f.defaulted("fade_out", r.fadeOut);
    f.required("start_timecode", r.startTimecode);
}
KADRO_RECORD_FIELDS(SidecarClip);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, SidecarTrack>& r) {
    f.required("name", r.name);
    f.required("channel", r.channel);
    f.defaulted("clips", r.clips);
    f.defaulted("fades", r.fades);
}
KADRO_RECORD_FIELDS(SidecarTrack);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, SidecarMarker>& r) {
    f.required("frame", r.frame);
    f.required("position", r.position);
    f.required("timecode", r.timecode);
    f.defaulted("comment", r.comment);
}
KADRO_RECORD_FIELDS(SidecarMarker);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, SidecarMedia>& r) {
    f.required("file", r.file);
    f.required("placement", r.placement);
    f.nullable("path", r.path);
    f.required("length", r.length);
}
KADRO_RECORD_FIELDS(SidecarMedia);

// The label and start timecode are derived values stored beside the rate and frame count they come
// from; read() takes them from the file and does not recompute them.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, FixtureSidecar>& r) {
    f.required("name", r.name);
    f.required("sample_rate", r.sampleRate);
    f.required("frame_rate", r.rate);
    f.required("frame_rate_label", r.rateLabel);
    f.required("start_frames", r.startFrames);
    f.required("start_timecode", r.startTimecode);
    f.defaulted("tracks", r.tracks);
    f.defaulted("markers", r.markers);
    f.defaulted("media", r.media);
}
KADRO_RECORD_FIELDS(FixtureSidecar);

std::string placementText(MediaPlacement placement) {
    switch (placement) {
    case MediaPlacement::beside:
        return "beside";
    case MediaPlacement::mediaFolder:
        return "media folder";
    case MediaPlacement::embedded:
        return "embedded";
    case MediaPlacement::absent:
        return "absent";
    }
    // Reached only by a value outside the enumerators, since each of those returns above.
    return "beside";
}

std::optional<std::filesystem::path> mediaPath(const FixtureScenario& scenario, const std::string& source,
                                               const std::filesystem::path& mediaRoot) {
    // An absent source gets the same path as one beside the AAF, because its locator still names a
    // file. A path therefore does not mean that a file exists; callers that write must check the
    // placement too.
    switch (scenario.placement(source)) {
    case MediaPlacement::embedded:
        return std::nullopt;
    case MediaPlacement::mediaFolder:
        return mediaRoot / scenario.mediaFolder / source;
    case MediaPlacement::beside:
    case MediaPlacement::absent:
        break;
    }
    return mediaRoot / source;
}

FixtureSidecar FixtureSidecar::of(const FixtureScenario& scenario, const std::filesystem::path& mediaRoot) {
    // Must come first: the frame arithmetic and the fade lists below depend on the rules it
    // enforces.
    scenario.validate();
    FixtureSidecar out;
    out.name = scenario.name;
    out.sampleRate = scenario.sampleRate;
    out.rate = scenario.rate;
    out.rateLabel = scenario.rate.label();
    out.startFrames = scenario.startFrames;
    out.startTimecode = scenario.rate.timecode(scenario.startFrames);
    for (const auto& track : scenario.tracks)
        out.tracks.push_back(sidecarTrack(scenario, track));
    // A marker's position counts from the timeline's start, but its timecode includes the start
    // frames: marker frame 50 on a start of 90000 takes the timecode of frame 90050.
    for (const auto& marker : scenario.markers)
        out.markers.push_back({marker.frame, scenario.rate.samples(marker.frame, scenario.sampleRate),
                               scenario.rate.timecode(scenario.startFrames + marker.frame), marker.comment});
    const auto lengths = scenario.sourceLengths();
    // Walks the source list rather than the map, which keeps media in order of first use instead
    // of alphabetical order. Both come from the same clips, so at() finds every source.
    for (const auto& source : scenario.sources()) {
        const auto path = mediaPath(scenario, source, mediaRoot);
        out.media.push_back({source, placementText(scenario.placement(source)),
                             path ? std::optional<std::string>(path->string()) : std::nullopt,
                             lengths.at(source)});
    }
    return out;
}

FixtureSidecar FixtureSidecar::read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read sidecar " + file.string());
    return kadro::decode<FixtureSidecar>(kadro::Json::parse(in));
}

void FixtureSidecar::write(const std::filesystem::path& file) const {
    kadro::AtomicFile::write(file, kadro::encode(*this).dump(2) + "\n");
}

const SidecarTrack& FixtureSidecar::track(const std::string& name) const {
    // The first track wins when names repeat. The reference points into this sidecar and lasts
    // only as long as its track list is left unchanged.
    for (const auto& t : tracks)
        if (t.name == name) return t;
    throw std::out_of_range("no track " + name + " in fixture " + this->name);
}

} // namespace morvane::fixtures
