#include "Morvane/Models/AAFSessionPayload.h"

#include "Morvane/Models/AAFSessionKeys.h"

#include "KadroShared/Core/Coding/BinaryPropertyListRecordReader.h"
#include "KadroShared/Core/Coding/BinaryPropertyListRecordWriter.h"

namespace morvane {

using P = AAFSessionPayload;
using Text = std::string;
using Int = std::int64_t;
using Texts = std::vector<std::string>;

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Info>& r) {
    f.optional(AAFSessionKeys::Info::name, r.name);
    f.required(AAFSessionKeys::Info::sampleRate, r.sampleRate);
    f.optional(AAFSessionKeys::Info::bitDepth, r.bitDepth);
    f.required(AAFSessionKeys::Info::durationSeconds, r.durationSeconds);
    f.optional(AAFSessionKeys::Info::timelineFPS, r.timelineFPS);
    f.optional(AAFSessionKeys::Info::timecodeStart, r.timecodeStart);
    f.optional(AAFSessionKeys::Info::durationTimecode, r.durationTimecode);
}
KADRO_RECORD_FIELDS(P::Info);
KADRO_RECORD_PROPERTY_LIST(P::Info);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Rate>& r) {
    f.optional(AAFSessionKeys::Rate::fps, r.fps);
    f.optional(AAFSessionKeys::Rate::dropFrame, r.isDropFrame);
    f.optional(AAFSessionKeys::Rate::label, r.label);
}
KADRO_RECORD_FIELDS(P::Rate);
KADRO_RECORD_PROPERTY_LIST(P::Rate);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Tier1>& r) {
    f.optional(AAFSessionKeys::Tier1::start, r.start);
    f.optional(AAFSessionKeys::Tier1::end, r.end);
    f.optional(AAFSessionKeys::Tier1::firstClip, r.firstClip);
    f.optional(AAFSessionKeys::Tier1::mediaStatus, r.mediaStatus);
    f.optional(AAFSessionKeys::Tier1::type, r.kind);
    f.optional(AAFSessionKeys::Tier1::videoRate, r.videoRate);
    f.optional(AAFSessionKeys::Tier1::timecodeRate, r.timecodeRate);
}
KADRO_RECORD_FIELDS(P::Tier1);
KADRO_RECORD_PROPERTY_LIST(P::Tier1);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Marker>& r) {
    f.required(AAFSessionKeys::Marker::type, r.kind);
    f.optional(AAFSessionKeys::Marker::position, r.positionFrames);
    f.optional(AAFSessionKeys::Marker::timecode, r.timecode);
    f.optional(AAFSessionKeys::Marker::comment, r.comment);
}
KADRO_RECORD_FIELDS(P::Marker);
KADRO_RECORD_PROPERTY_LIST(P::Marker);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Tier2>& r) {
    f.optional(AAFSessionKeys::Tier2::markers, r.markers);
    f.optional(AAFSessionKeys::Tier2::projectType, r.projectType);
    f.optional(AAFSessionKeys::Tier2::sourceSoftware, r.sourceSoftware);
    f.optional(AAFSessionKeys::Tier2::sourceSoftwareVersion, r.sourceSoftwareVersion);
}
KADRO_RECORD_FIELDS(P::Tier2);
KADRO_RECORD_PROPERTY_LIST(P::Tier2);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Tier3>& r) {
    f.optional(AAFSessionKeys::Tier3::compositionLength, r.compositionLength);
    f.optional(AAFSessionKeys::Tier3::creationDate, r.creationDate);
    f.optional(AAFSessionKeys::Tier3::sessionName, r.sessionName);
    f.optional(AAFSessionKeys::Tier3::versionFormat, r.versionFormat);
}
KADRO_RECORD_FIELDS(P::Tier3);
KADRO_RECORD_PROPERTY_LIST(P::Tier3);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Metadata>& r) {
    f.optional(AAFSessionKeys::Metadata::tier1, r.tier1);
    f.optional(AAFSessionKeys::Metadata::tier2, r.tier2);
    f.optional(AAFSessionKeys::Metadata::tier3, r.tier3);
}
KADRO_RECORD_FIELDS(P::Metadata);
KADRO_RECORD_PROPERTY_LIST(P::Metadata);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Clip>& r) {
    f.required(AAFSessionKeys::Clip::index, r.index);
    f.required(AAFSessionKeys::Clip::name, r.name);
    f.optional(AAFSessionKeys::Clip::originalName, r.originalName);
    f.optional(AAFSessionKeys::Clip::mobID, r.mobID);
    f.optional(AAFSessionKeys::Clip::sourceChannel, r.sourceChannel);
    f.optional(AAFSessionKeys::Clip::sourceChannelMedia, r.sourceChannelMedia);
    f.required(AAFSessionKeys::Clip::timelineStartSamples, r.timelineStartSamples);
    f.required(AAFSessionKeys::Clip::durationSamples, r.durationSamples);
    f.optional(AAFSessionKeys::Clip::sourceInPoint, r.sourceInSamples);
    f.optional(AAFSessionKeys::Clip::sourceOutPoint, r.sourceOutSamples);
    f.optional(AAFSessionKeys::Clip::channelCount, r.channelCount);
    f.optional(AAFSessionKeys::Clip::metadata, r.metadata);
    f.optional(AAFSessionKeys::Clip::originalMediaPaths, r.originalMediaPaths);
    f.optional(AAFSessionKeys::Clip::extractedEssencePath, r.extractedEssencePath);
    f.optional(AAFSessionKeys::Clip::mergedMobIDs, r.mergedMobIDs);
}
KADRO_RECORD_FIELDS(P::Clip);
KADRO_RECORD_PROPERTY_LIST(P::Clip);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Track>& r) {
    f.required(AAFSessionKeys::Track::index, r.index);
    f.required(AAFSessionKeys::Track::name, r.name);
    f.optional(AAFSessionKeys::Track::originalAAFIndex, r.originalAAFIndex);
    f.optional(AAFSessionKeys::Track::channelCount, r.channelCount);
    f.optional(AAFSessionKeys::Track::channel, r.channel);
    f.required(AAFSessionKeys::Track::clips, r.clips);
}
KADRO_RECORD_FIELDS(P::Track);
KADRO_RECORD_PROPERTY_LIST(P::Track);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::VideoClip>& r) {
    f.required(AAFSessionKeys::Clip::index, r.index);
    f.required(AAFSessionKeys::Clip::name, r.name);
    f.required(AAFSessionKeys::Clip::timelineStartSamples, r.timelineStartSamples);
    f.required(AAFSessionKeys::Clip::durationSamples, r.durationSamples);
    f.optional(AAFSessionKeys::Clip::sourceFile, r.sourceFile);
}
KADRO_RECORD_FIELDS(P::VideoClip);
KADRO_RECORD_PROPERTY_LIST(P::VideoClip);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::VideoTrack>& r) {
    f.required(AAFSessionKeys::Track::index, r.index);
    f.required(AAFSessionKeys::Track::name, r.name);
    f.optional(AAFSessionKeys::Track::originalAAFIndex, r.originalAAFIndex);
    f.required(AAFSessionKeys::Track::clips, r.clips);
}
KADRO_RECORD_FIELDS(P::VideoTrack);
KADRO_RECORD_PROPERTY_LIST(P::VideoTrack);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::Summary>& r) {
    f.optional(AAFSessionKeys::Summary::totalAudioTracks, r.totalAudioTracks);
    f.optional(AAFSessionKeys::Summary::totalClips, r.totalClips);
    f.optional(AAFSessionKeys::Summary::totalClipPieces, r.totalClipPieces);
}
KADRO_RECORD_FIELDS(P::Summary);
KADRO_RECORD_PROPERTY_LIST(P::Summary);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P::ExtractionShortfall>& r) {
    f.required(AAFSessionKeys::Shortfall::message, r.message);
    f.defaulted(AAFSessionKeys::Shortfall::clips, r.clips);
}
KADRO_RECORD_FIELDS(P::ExtractionShortfall);
KADRO_RECORD_PROPERTY_LIST(P::ExtractionShortfall);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, P>& r) {
    f.required(AAFSessionKeys::Document::sessionInfo, r.info);
    f.required(AAFSessionKeys::Document::metadata, r.metadata);
    f.required(AAFSessionKeys::Document::tracks, r.tracks);
    f.required(AAFSessionKeys::Document::videoTracks, r.videoTracks);
    f.optional(AAFSessionKeys::Document::summary, r.summary);
    f.optional(AAFSessionKeys::Document::extractionShortfall, r.extractionShortfall);
}
KADRO_RECORD_FIELDS(P);
KADRO_RECORD_PROPERTY_LIST(P);

} // namespace morvane
