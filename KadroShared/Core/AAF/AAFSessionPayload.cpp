/*
 * Maps the AAF session payload to and from JSON, one encodeFields and decodeFields pair per nested
 * type. The pair for the whole payload is at the end and reaches the others through its members:
 * tracks hold clips, and the metadata holds tiers, which hold rates and markers. Keys are written
 * out by hand on both sides, so a renamed key has to change in both functions of a pair or a
 * written payload no longer reads back. Whether a field is required or optional must match in the
 * same way.
 */
#include "KadroShared/Core/AAF/AAFSessionPayload.h"

namespace kadro {

using P = AAFSessionPayload;
using Text = std::string;
using Int = std::int64_t;
using Texts = std::vector<std::string>;

// Only the sample rate and the duration in seconds are unconditional; the rest may be absent. The
// duration can appear twice, as a number here and as timecode text, and nothing in this pair
// checks that the two agree.
void encodeFields(KeyedEncoder& e, const P::Info& v) {
    e.optional("name", v.name);
    e("sample_rate", v.sampleRate);
    e.optional("bit_depth", v.bitDepth);
    e("duration_seconds", v.durationSeconds);
    e.optional("timeline_fps", v.timelineFPS);
    e.optional("timecode_start", v.timecodeStart);
    e.optional("duration_timecode", v.durationTimecode);
}

void decodeFields(const KeyedDecoder& d, P::Info& v) {
    v.name = d.optional<Text>("name");
    v.sampleRate = d.required<Int>("sample_rate");
    v.bitDepth = d.optional<Int>("bit_depth");
    v.durationSeconds = d.required<double>("duration_seconds");
    // Read as a double because frame rates can be fractional, such as 23.976; the sample rate
    // above is a whole number.
    v.timelineFPS = d.optional<double>("timeline_fps");
    v.timecodeStart = d.optional<Text>("timecode_start");
    v.durationTimecode = d.optional<Text>("duration_timecode");
}

void encodeFields(KeyedEncoder& e, const P::Rate& v) {
    e.optional("fps", v.fps);
    e.optional("drop_frame", v.isDropFrame);
    e.optional("label", v.label);
}

// With no required field, an empty object still decodes to a Rate with nothing set. That differs
// from a tier that has no rate at all.
void decodeFields(const KeyedDecoder& d, P::Rate& v) {
    v.fps = d.optional<double>("fps");
    v.isDropFrame = d.optional<bool>("drop_frame");
    v.label = d.optional<Text>("label");
}

// The keys are not uniform: start, end and first clip carry an "aaf_" prefix, the others do not,
// and kind is stored under "type".
void encodeFields(KeyedEncoder& e, const P::Tier1& v) {
    e.optional("aaf_start", v.start);
    e.optional("aaf_end", v.end);
    e.optional("aaf_first_clip", v.firstClip);
    e.optional("media_status", v.mediaStatus);
    e.optional("type", v.kind);
    e.optional("video_rate", v.videoRate);
    e.optional("timecode_rate", v.timecodeRate);
}

void decodeFields(const KeyedDecoder& d, P::Tier1& v) {
    v.start = d.optional<Text>("aaf_start");
    v.end = d.optional<Text>("aaf_end");
    v.firstClip = d.optional<Text>("aaf_first_clip");
    v.mediaStatus = d.optional<Text>("media_status");
    v.kind = d.optional<Text>("type");
    v.videoRate = d.optional<P::Rate>("video_rate");
    v.timecodeRate = d.optional<P::Rate>("timecode_rate");
}

void encodeFields(KeyedEncoder& e, const P::Marker& v) {
    e("type", v.kind);
    // The key does not name the unit: this position counts frames, whereas clip positions count
    // samples.
    e.optional("position", v.positionFrames);
    e.optional("timecode", v.timecode);
    e.optional("comment", v.comment);
}

void decodeFields(const KeyedDecoder& d, P::Marker& v) {
    // The type is the one thing a marker must have; one with neither position nor timecode still
    // decodes.
    v.kind = d.required<Text>("type");
    v.positionFrames = d.optional<Int>("position");
    v.timecode = d.optional<Text>("timecode");
    v.comment = d.optional<Text>("comment");
}

void encodeFields(KeyedEncoder& e, const P::Tier2& v) {
    e.optional("markers", v.markers);
    e.optional("project_type", v.projectType);
    e.optional("source_software", v.sourceSoftware);
    e.optional("source_software_version", v.sourceSoftwareVersion);
}

void decodeFields(const KeyedDecoder& d, P::Tier2& v) {
    // An absent list and an empty one stay distinct: without the key markers is unset, while []
    // gives a list of no markers.
    v.markers = d.optional<std::vector<P::Marker>>("markers");
    v.projectType = d.optional<Text>("project_type");
    v.sourceSoftware = d.optional<Text>("source_software");
    v.sourceSoftwareVersion = d.optional<Text>("source_software_version");
}

void encodeFields(KeyedEncoder& e, const P::Tier3& v) {
    e.optional("composition_length", v.compositionLength);
    e.optional("creation_date", v.creationDate);
    e.optional("session_name", v.sessionName);
    e.optional("version_format", v.versionFormat);
}

void decodeFields(const KeyedDecoder& d, P::Tier3& v) {
    // Length and date are kept as the text received; they are not parsed here, so an odd format
    // does not fail at this point.
    v.compositionLength = d.optional<Text>("composition_length");
    v.creationDate = d.optional<Text>("creation_date");
    v.sessionName = d.optional<Text>("session_name");
    v.versionFormat = d.optional<Text>("version_format");
}

void encodeFields(KeyedEncoder& e, const P::Metadata& v) {
    e.optional("tier_1", v.tier1);
    e.optional("tier_2", v.tier2);
    e.optional("tier_3", v.tier3);
}

// The tiers are independent of each other, so tier 3 can be present while tier 1 or 2 is missing.
void decodeFields(const KeyedDecoder& d, P::Metadata& v) {
    v.tier1 = d.optional<P::Tier1>("tier_1");
    v.tier2 = d.optional<P::Tier2>("tier_2");
    v.tier3 = d.optional<P::Tier3>("tier_3");
}

void encodeFields(KeyedEncoder& e, const P::Clip& v) {
    e("clip_index", v.index);
    e("clip_name", v.name);
    e.optional("original_clip_name", v.originalName);
    e.optional("mob_id", v.mobID);
    e.optional("source_channel", v.sourceChannel);
    e.optional("source_channel_media", v.sourceChannelMedia);
    e("timeline_start_samples", v.timelineStartSamples);
    e("duration_samples", v.durationSamples);
    // The source in and out points are samples too, although their keys, unlike the two timeline
    // keys above, do not say so.
    e.optional("source_in_point", v.sourceInSamples);
    e.optional("source_out_point", v.sourceOutSamples);
    e.optional("channel_count", v.channelCount);
    e.optional("metadata", v.metadata);
    e.optional("original_media_paths", v.originalMediaPaths);
    e.optional("extracted_essence_path", v.extractedEssencePath);
    e.optional("merged_mob_ids", v.mergedMobIDs);
}

// Index, name, start and duration are what a clip cannot do without; a clip lacking media details
// such as its mob ID or essence path still loads.
void decodeFields(const KeyedDecoder& d, P::Clip& v) {
    v.index = d.required<Int>("clip_index");
    v.name = d.required<Text>("clip_name");
    v.originalName = d.optional<Text>("original_clip_name");
    v.mobID = d.optional<Text>("mob_id");
    v.sourceChannel = d.optional<Int>("source_channel");
    v.sourceChannelMedia = d.optional<Text>("source_channel_media");
    v.timelineStartSamples = d.required<Int>("timeline_start_samples");
    v.durationSamples = d.required<Int>("duration_samples");
    v.sourceInSamples = d.optional<Int>("source_in_point");
    v.sourceOutSamples = d.optional<Int>("source_out_point");
    v.channelCount = d.optional<Int>("channel_count");
    // Values are read as text, so a number must arrive in quotes. The map sorts by key, so the
    // order in the incoming JSON is not kept.
    v.metadata = d.optional<std::map<Text, Text>>("metadata");
    v.originalMediaPaths = d.optional<Texts>("original_media_paths");
    v.extractedEssencePath = d.optional<Text>("extracted_essence_path");
    v.mergedMobIDs = d.optional<Texts>("merged_mob_ids");
}

void encodeFields(KeyedEncoder& e, const P::Track& v) {
    e("track_index", v.index);
    e("track_name", v.name);
    e.optional("original_aaf_index", v.originalAAFIndex);
    // The same member name has another key here: "track_channels" for a track but "channel_count"
    // for a clip.
    e.optional("track_channels", v.channelCount);
    e.optional("channel", v.channel);
    e("clips", v.clips);
}

void decodeFields(const KeyedDecoder& d, P::Track& v) {
    v.index = d.required<Int>("track_index");
    v.name = d.required<Text>("track_name");
    v.originalAAFIndex = d.optional<Int>("original_aaf_index");
    v.channelCount = d.optional<Int>("track_channels");
    // Text, unlike a clip's numeric source_channel.
    v.channel = d.optional<Text>("channel");
    // Required even for a track without clips, which has to send an empty list.
    v.clips = d.required<std::vector<P::Clip>>("clips");
}

void encodeFields(KeyedEncoder& e, const P::VideoClip& v) {
    e("clip_index", v.index);
    e("clip_name", v.name);
    e("timeline_start_samples", v.timelineStartSamples);
    e("duration_samples", v.durationSamples);
    e.optional("source_file", v.sourceFile);
}

void decodeFields(const KeyedDecoder& d, P::VideoClip& v) {
    v.index = d.required<Int>("clip_index");
    v.name = d.required<Text>("clip_name");
    v.timelineStartSamples = d.required<Int>("timeline_start_samples");
    v.durationSamples = d.required<Int>("duration_samples");
    v.sourceFile = d.optional<Text>("source_file");
}

// Like an audio track but without the channel fields, and its clips are the smaller VideoClip
// type.
void encodeFields(KeyedEncoder& e, const P::VideoTrack& v) {
    e("track_index", v.index);
    e("track_name", v.name);
    e.optional("original_aaf_index", v.originalAAFIndex);
    e("clips", v.clips);
}

void decodeFields(const KeyedDecoder& d, P::VideoTrack& v) {
    v.index = d.required<Int>("track_index");
    v.name = d.required<Text>("track_name");
    v.originalAAFIndex = d.optional<Int>("original_aaf_index");
    v.clips = d.required<std::vector<P::VideoClip>>("clips");
}

// The totals are carried as given; they are not counted from the tracks, so code that edits the
// tracks must update them itself.
void encodeFields(KeyedEncoder& e, const P::Summary& v) {
    e.optional("total_audio_tracks", v.totalAudioTracks);
    e.optional("total_clips", v.totalClips);
}

void decodeFields(const KeyedDecoder& d, P::Summary& v) {
    v.totalAudioTracks = d.optional<Int>("total_audio_tracks");
    v.totalClips = d.optional<Int>("total_clips");
}

void encodeFields(KeyedEncoder& e, const P& v) {
    e("session_info", v.info);
    e("aaf_metadata", v.metadata);
    e("tracks", v.tracks);
    e("video_tracks", v.videoTracks);
    e.optional("summary", v.summary);
}

void decodeFields(const KeyedDecoder& d, P& v) {
    v.info = d.required<P::Info>("session_info");
    v.metadata = d.required<P::Metadata>("aaf_metadata");
    v.tracks = d.required<std::vector<P::Track>>("tracks");
    // An audio-only session still needs this key, with an empty list; of the top-level parts, only
    // the summary may be left out.
    v.videoTracks = d.required<std::vector<P::VideoTrack>>("video_tracks");
    v.summary = d.optional<P::Summary>("summary");
}

} // namespace kadro
