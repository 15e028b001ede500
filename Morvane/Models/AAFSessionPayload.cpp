#include "Morvane/Models/AAFSessionPayload.h"

namespace morvane {

using P = AAFSessionPayload;
using Text = std::string;
using Int = std::int64_t;
using Texts = std::vector<std::string>;

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Info>& r) {
    f.optional("name", r.name);
    f.required("sample_rate", r.sampleRate);
    f.optional("bit_depth", r.bitDepth);
    f.required("duration_seconds", r.durationSeconds);
    f.optional("timeline_fps", r.timelineFPS);
    f.optional("timecode_start", r.timecodeStart);
    f.optional("duration_timecode", r.durationTimecode);
}
KADRO_RECORD_FIELDS(P::Info);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Rate>& r) {
    f.optional("fps", r.fps);
    f.optional("drop_frame", r.isDropFrame);
    f.optional("label", r.label);
}
KADRO_RECORD_FIELDS(P::Rate);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Tier1>& r) {
    f.optional("aaf_start", r.start);
    f.optional("aaf_end", r.end);
    f.optional("aaf_first_clip", r.firstClip);
    f.optional("media_status", r.mediaStatus);
    f.optional("type", r.kind);
    f.optional("video_rate", r.videoRate);
    f.optional("timecode_rate", r.timecodeRate);
}
KADRO_RECORD_FIELDS(P::Tier1);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Marker>& r) {
    f.required("type", r.kind);
    f.optional("position", r.positionFrames);
    f.optional("timecode", r.timecode);
    f.optional("comment", r.comment);
}
KADRO_RECORD_FIELDS(P::Marker);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Tier2>& r) {
    f.optional("markers", r.markers);
    f.optional("project_type", r.projectType);
    f.optional("source_software", r.sourceSoftware);
    f.optional("source_software_version", r.sourceSoftwareVersion);
}
KADRO_RECORD_FIELDS(P::Tier2);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Tier3>& r) {
    f.optional("composition_length", r.compositionLength);
    f.optional("creation_date", r.creationDate);
    f.optional("session_name", r.sessionName);
    f.optional("version_format", r.versionFormat);
}
KADRO_RECORD_FIELDS(P::Tier3);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Metadata>& r) {
    f.optional("tier_1", r.tier1);
    f.optional("tier_2", r.tier2);
    f.optional("tier_3", r.tier3);
}
KADRO_RECORD_FIELDS(P::Metadata);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Clip>& r) {
    f.required("clip_index", r.index);
    f.required("clip_name", r.name);
    f.optional("original_clip_name", r.originalName);
    f.optional("mob_id", r.mobID);
    f.optional("source_channel", r.sourceChannel);
    f.optional("source_channel_media", r.sourceChannelMedia);
    f.required("timeline_start_samples", r.timelineStartSamples);
    f.required("duration_samples", r.durationSamples);
    f.optional("source_in_point", r.sourceInSamples);
    f.optional("source_out_point", r.sourceOutSamples);
    f.optional("channel_count", r.channelCount);
    f.optional("metadata", r.metadata);
    f.optional("original_media_paths", r.originalMediaPaths);
    f.optional("extracted_essence_path", r.extractedEssencePath);
    f.optional("merged_mob_ids", r.mergedMobIDs);
}
KADRO_RECORD_FIELDS(P::Clip);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Track>& r) {
    f.required("track_index", r.index);
    f.required("track_name", r.name);
    f.optional("original_aaf_index", r.originalAAFIndex);
    f.optional("track_channels", r.channelCount);
    f.optional("channel", r.channel);
    f.required("clips", r.clips);
}
KADRO_RECORD_FIELDS(P::Track);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::VideoClip>& r) {
    f.required("clip_index", r.index);
    f.required("clip_name", r.name);
    f.required("timeline_start_samples", r.timelineStartSamples);
    f.required("duration_samples", r.durationSamples);
    f.optional("source_file", r.sourceFile);
}
KADRO_RECORD_FIELDS(P::VideoClip);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::VideoTrack>& r) {
    f.required("track_index", r.index);
    f.required("track_name", r.name);
    f.optional("original_aaf_index", r.originalAAFIndex);
    f.required("clips", r.clips);
}
KADRO_RECORD_FIELDS(P::VideoTrack);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Summary>& r) {
    f.optional("total_audio_tracks", r.totalAudioTracks);
    f.optional("total_clips", r.totalClips);
}
KADRO_RECORD_FIELDS(P::Summary);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P>& r) {
    f.required("session_info", r.info);
    f.required("aaf_metadata", r.metadata);
    f.required("tracks", r.tracks);
    f.required("video_tracks", r.videoTracks);
    f.optional("summary", r.summary);
}
KADRO_RECORD_FIELDS(P);

} // namespace morvane
