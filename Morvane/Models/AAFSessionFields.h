/*
 * Each template here hands a coder one record's keys, paired with references to its members, so
 * the coder type `Fields` decides whether values are read or written. The records nest: the
 * payload's table passes whole tracks, tiers and clips, whose own tables list their parts. Members
 * that are std::optional go through `optional` or `shownNull`, and plain members through
 * `required` or `defaulted`; a new row has to keep that pairing.
 */
#pragma once
// The field tables of AAFSessionPayload and its parts: each record's keys, named once, for every coder
// (JSON, property lists) and for the session document's writer.
#include "Morvane/Models/AAFSessionKeys.h"
#include "Morvane/Models/AAFSessionPayload.h"

namespace morvane {

// Only the sample rate and the duration are required. The rate gives the clips' sample positions
// their meaning in time: 96000 samples at 48000 are 2 seconds.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Info>& r) {
    f.optional(AAFSessionKeys::Info::name, r.name);
    f.required(AAFSessionKeys::Info::sampleRate, r.sampleRate);
    f.optional(AAFSessionKeys::Info::bitDepth, r.bitDepth);
    f.required(AAFSessionKeys::Info::durationSeconds, r.durationSeconds);
    // Left unset, this makes AAFSessionPayload::timelineRate return none.
    f.optional(AAFSessionKeys::Info::timelineFPS, r.timelineFPS);
    f.optional(AAFSessionKeys::Info::timecodeStart, r.timecodeStart);
    f.optional(AAFSessionKeys::Info::durationTimecode, r.durationTimecode);
}

// Serves both the video rate and the timecode rate of tier 1. An absent drop-frame flag stays
// unset here and is counted as false by AAFSessionPayload::isDropFrame.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Rate>& r) {
    f.shownNull(AAFSessionKeys::Rate::fps, r.fps);
    f.optional(AAFSessionKeys::Rate::dropFrame, r.isDropFrame);
    f.shownNull(AAFSessionKeys::Rate::label, r.label);
}

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Tier1>& r) {
    f.optional(AAFSessionKeys::Tier1::start, r.start);
    f.shownNull(AAFSessionKeys::Tier1::end, r.end);
    f.shownNull(AAFSessionKeys::Tier1::firstClip, r.firstClip);
    f.optional(AAFSessionKeys::Tier1::mediaStatus, r.mediaStatus);
    // The member is called `kind`, but the document's key is "type"; Marker does the same.
    f.optional(AAFSessionKeys::Tier1::type, r.kind);
    f.optional(AAFSessionKeys::Tier1::videoRate, r.videoRate);
    // The drop-frame answer comes from this rate and not from `videoRate`.
    f.optional(AAFSessionKeys::Tier1::timecodeRate, r.timecodeRate);
}

// A marker needs only its type; position, timecode and comment may each be absent. The key
// "position" does not name its unit, which is frames.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Marker>& r) {
    f.required(AAFSessionKeys::Marker::type, r.kind);
    f.optional(AAFSessionKeys::Marker::position, r.positionFrames);
    f.optional(AAFSessionKeys::Marker::timecode, r.timecode);
    f.optional(AAFSessionKeys::Marker::comment, r.comment);
}

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Tier2>& r) {
    // An optional vector keeps a missing list apart from a list with no markers.
    f.shownNull(AAFSessionKeys::Tier2::markers, r.markers);
    f.shownNull(AAFSessionKeys::Tier2::projectType, r.projectType);
    f.shownNull(AAFSessionKeys::Tier2::sourceSoftware, r.sourceSoftware);
    f.shownNull(AAFSessionKeys::Tier2::sourceSoftwareVersion, r.sourceSoftwareVersion);
}

// The length and the date are carried as text like the others, with no parsing into numbers or
// dates.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Tier3>& r) {
    f.shownNull(AAFSessionKeys::Tier3::compositionLength, r.compositionLength);
    f.shownNull(AAFSessionKeys::Tier3::creationDate, r.creationDate);
    f.shownNull(AAFSessionKeys::Tier3::sessionName, r.sessionName);
    f.shownNull(AAFSessionKeys::Tier3::versionFormat, r.versionFormat);
}

// Each tier can be missing on its own, so code that reads one must test it first, as `isDropFrame`
// does with tier 1.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Metadata>& r) {
    f.optional(AAFSessionKeys::Metadata::tier1, r.tier1);
    f.optional(AAFSessionKeys::Metadata::tier2, r.tier2);
    f.optional(AAFSessionKeys::Metadata::tier3, r.tier3);
}

// Index, name, start and duration are what a clip cannot do without; the source details are
// optional.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Clip>& r) {
    f.required(AAFSessionKeys::Clip::index, r.index);
    f.required(AAFSessionKeys::Clip::name, r.name);
    f.optional(AAFSessionKeys::Clip::originalName, r.originalName);
    f.shownNull(AAFSessionKeys::Clip::mobID, r.mobID);
    f.shownNull(AAFSessionKeys::Clip::sourceChannel, r.sourceChannel);
    f.shownNull(AAFSessionKeys::Clip::sourceChannelMedia, r.sourceChannelMedia);
    f.required(AAFSessionKeys::Clip::timelineStartSamples, r.timelineStartSamples);
    f.required(AAFSessionKeys::Clip::durationSamples, r.durationSamples);
    // The in and out points are in samples, like the timeline position, though their keys do not
    // say so.
    f.optional(AAFSessionKeys::Clip::sourceInPoint, r.sourceInSamples);
    f.optional(AAFSessionKeys::Clip::sourceOutPoint, r.sourceOutSamples);
    f.optional(AAFSessionKeys::Clip::channelCount, r.channelCount);
    f.optional(AAFSessionKeys::Clip::metadata, r.metadata);
    f.optional(AAFSessionKeys::Clip::originalMediaPaths, r.originalMediaPaths);
    f.optional(AAFSessionKeys::Clip::extractedEssencePath, r.extractedEssencePath);
    f.optional(AAFSessionKeys::Clip::mergedMobIDs, r.mergedMobIDs);
}

// A track without clips still needs its clips key, because the list is required.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Track>& r) {
    f.required(AAFSessionKeys::Track::index, r.index);
    f.required(AAFSessionKeys::Track::name, r.name);
    f.optional(AAFSessionKeys::Track::originalAAFIndex, r.originalAAFIndex);
    f.optional(AAFSessionKeys::Track::channelCount, r.channelCount);
    f.optional(AAFSessionKeys::Track::channel, r.channel);
    f.required(AAFSessionKeys::Track::clips, r.clips);
}

// Video clips share the key names of audio clips, so a change to one of these Clip keys alters
// both kinds. "source_file" is the one key here that the audio clip table does not list.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::VideoClip>& r) {
    f.required(AAFSessionKeys::Clip::index, r.index);
    f.required(AAFSessionKeys::Clip::name, r.name);
    f.required(AAFSessionKeys::Clip::timelineStartSamples, r.timelineStartSamples);
    f.required(AAFSessionKeys::Clip::durationSamples, r.durationSamples);
    f.optional(AAFSessionKeys::Clip::sourceFile, r.sourceFile);
}

// Uses the Track keys without the two channel entries, which VideoTrack has no members for.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::VideoTrack>& r) {
    f.required(AAFSessionKeys::Track::index, r.index);
    f.required(AAFSessionKeys::Track::name, r.name);
    f.optional(AAFSessionKeys::Track::originalAAFIndex, r.originalAAFIndex);
    f.required(AAFSessionKeys::Track::clips, r.clips);
}

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Summary>& r) {
    f.optional(AAFSessionKeys::Summary::totalAudioTracks, r.totalAudioTracks);
    f.optional(AAFSessionKeys::Summary::totalClips, r.totalClips);
    f.optional(AAFSessionKeys::Summary::totalClipPieces, r.totalClipPieces);
}

template <class Fields>
void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::ExtractionShortfall>& r) {
    f.required(AAFSessionKeys::Shortfall::message, r.message);
    // A shortfall with a message but no list is accepted and leaves `clips` empty.
    f.defaulted(AAFSessionKeys::Shortfall::clips, r.clips);
}

// `writeFailures` has no row on purpose of its contract: it goes from the run to its caller only.
// Since operator== does compare it, a payload that holds write failures differs from a copy that
// went through a coder.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload>& r) {
    f.required(AAFSessionKeys::Document::sessionInfo, r.info);
    f.required(AAFSessionKeys::Document::metadata, r.metadata);
    f.required(AAFSessionKeys::Document::tracks, r.tracks);
    f.required(AAFSessionKeys::Document::videoTracks, r.videoTracks);
    f.optional(AAFSessionKeys::Document::summary, r.summary);
    f.optional(AAFSessionKeys::Document::extractionShortfall, r.extractionShortfall);
}

} // namespace morvane
