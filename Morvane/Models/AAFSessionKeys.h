/*
 * Holds the key strings as compile-time constants, grouped into one nested struct for each kind of
 * JSON object. The tables in AAFSessionFields.h pair part of them with payload members; the rest
 * have no row there, so a decoded payload does not carry their values. A changed string changes
 * the document format, and documents written with the former key no longer match. The same word
 * can stand for different things in different groups, so a key should be picked through its
 * struct.
 */
#pragma once
// The keys of an AAF's session document, in one place: the exporter writes the document with them and
// AAFSessionPayload reads it back with them.

namespace morvane {

// Works as a namespace and needs no object. Static constexpr members are implicitly inline, so the
// header can be included in many places without separate definitions.
struct AAFSessionKeys {
    // The document's top level.
    struct Document {
        static constexpr const char* sessionInfo = "session_info";
        // Spelled "aaf_metadata", unlike Clip::metadata, which is plain "metadata".
        static constexpr const char* metadata = "aaf_metadata";
        static constexpr const char* summary = "summary";
        static constexpr const char* tracks = "tracks";
        static constexpr const char* videoTracks = "video_tracks";
        static constexpr const char* extractionShortfall = "extraction_shortfall";
        // Has no row in the payload's table, unlike the shortfall above it.
        static constexpr const char* extractionWarnings = "extraction_warnings";
    };

    // The clips an extraction left without audio, and why.
    struct Shortfall {
        static constexpr const char* message = "message";
        // A list of clip names, not of clip objects as under Track::clips.
        static constexpr const char* clips = "clips";
    };

    // Facts about the whole session, with the sample rate that the sample counts of tracks and
    // clips rely on.
    struct Info {
        static constexpr const char* name = "name";
        static constexpr const char* sampleRate = "sample_rate";
        static constexpr const char* bitDepth = "bit_depth";
        static constexpr const char* timelineFPS = "timeline_fps";
        static constexpr const char* timecodeStart = "timecode_start";
        static constexpr const char* durationSeconds = "duration_seconds";
        static constexpr const char* durationTimecode = "duration_timecode";
        // This key and the two after it have no row in the Info table, so reading a document skips
        // them.
        static constexpr const char* sourceAAF = "source_aaf";
        static constexpr const char* extractionDate = "extraction_date";
        static constexpr const char* trimmedAudioFiles = "trimmed_audio_files";
    };

    // The payload reads three of these totals: audio tracks, clips and clip pieces. It can count
    // video tracks and clips from its own lists.
    struct Summary {
        static constexpr const char* totalAudioTracks = "total_audio_tracks";
        static constexpr const char* totalVideoTracks = "total_video_tracks";
        static constexpr const char* totalClips = "total_clips";
        static constexpr const char* totalClipPieces = "total_clip_pieces";
        static constexpr const char* totalVideoClips = "total_video_clips";
        static constexpr const char* totalExtractedFiles = "total_extracted_files";
        static constexpr const char* essenceFilesMatchedToClips = "essence_files_matched_to_clips";
        static constexpr const char* totalEmbeddedEssenceFiles = "total_embedded_essence_files";
        static constexpr const char* outputDirectory = "output_directory";
        static constexpr const char* allFilesTrimmed = "all_files_trimmed";
    };

    // Audio and video tracks.
    struct Track {
        static constexpr const char* index = "track_index";
        static constexpr const char* name = "track_name";
        // Not read back: the payload tells audio from video by which top-level list a track is in.
        static constexpr const char* type = "track_type";
        static constexpr const char* originalAAFIndex = "original_aaf_index";
        // The track's key is "track_channels", while a clip's count is "channel_count"; the two
        // constants share a name but not a string.
        static constexpr const char* channelCount = "track_channels";
        static constexpr const char* channel = "channel";
        static constexpr const char* clips = "clips";
    };

    // Audio and video clips.
    struct Clip {
        static constexpr const char* name = "clip_name";
        static constexpr const char* originalName = "original_clip_name";
        static constexpr const char* index = "clip_index";
        static constexpr const char* type = "clip_type";
        // The start and the duration each have three forms: samples, timecode and seconds. Only
        // the sample form is read back, so the integer count is what a reloaded payload rests on.
        static constexpr const char* timelineStartSamples = "timeline_start_samples";
        static constexpr const char* timelineStartTimecode = "timeline_start_timecode";
        static constexpr const char* timelineStartSeconds = "timeline_start_seconds";
        static constexpr const char* durationSamples = "duration_samples";
        static constexpr const char* durationTimecode = "duration_timecode";
        static constexpr const char* durationSeconds = "duration_seconds";
        // Read into `sourceInSamples` and `sourceOutSamples`; the original_source keys below have
        // no row in the field tables.
        static constexpr const char* sourceInPoint = "source_in_point";
        static constexpr const char* sourceOutPoint = "source_out_point";
        static constexpr const char* originalSourceInSeconds = "original_source_in_seconds";
        static constexpr const char* originalSourceInTimecode = "original_source_in_timecode";
        static constexpr const char* originalSourceDurationSeconds = "original_source_duration_seconds";
        static constexpr const char* originalMediaPaths = "original_media_paths";
        // Read for video clips only; audio clips use the media paths and the extracted essence
        // path instead.
        static constexpr const char* sourceFile = "source_file";
        static constexpr const char* mobID = "mob_id";
        static constexpr const char* sourceChannel = "source_channel";
        static constexpr const char* sourceChannelMedia = "source_channel_media";
        static constexpr const char* channelCount = "channel_count";
        static constexpr const char* mediaReferenceType = "media_reference_type";
        static constexpr const char* isTrimmed = "is_trimmed";
        // Names a nested object whose keys are in ProToolsImport.
        static constexpr const char* proToolsImport = "pro_tools_import";
        static constexpr const char* notes = "notes";
        // Only the path form below is read back, into `extractedEssencePath`.
        static constexpr const char* extractedEssenceFile = "extracted_essence_file";
        static constexpr const char* extractedEssencePath = "extracted_essence_path";
        static constexpr const char* metadata = "metadata";
        // Of the three merged keys, this is the only one with a payload member.
        static constexpr const char* mergedMobIDs = "merged_mob_ids";
        static constexpr const char* mergedOverlaps = "merged_overlaps";
        static constexpr const char* mergedClipRanges = "merged_clip_ranges";
    };

    // A clip's placement hints under Clip::proToolsImport.
    struct ProToolsImport {
        // None of these keys is listed in the field tables, so the hints do not survive a pass
        // through the payload.
        static constexpr const char* placeAtSamples = "place_at_samples";
        static constexpr const char* sourceOffsetSamples = "source_offset_samples";
        static constexpr const char* importFullFile = "import_full_file";
        static constexpr const char* notes = "notes";
    };

    // The metadata tiers under Document::metadata.
    struct Metadata {
        // Each tier names an object with its own key group: Tier1, Tier2 and Tier3.
        static constexpr const char* tier1 = "tier_1";
        static constexpr const char* tier2 = "tier_2";
        static constexpr const char* tier3 = "tier_3";
    };

    // Start, end and first clip are text in the payload, while the two rates are nested Rate
    // objects.
    struct Tier1 {
        static constexpr const char* type = "type";
        static constexpr const char* start = "aaf_start";
        static constexpr const char* end = "aaf_end";
        static constexpr const char* firstClip = "aaf_first_clip";
        static constexpr const char* videoRate = "video_rate";
        static constexpr const char* timecodeRate = "timecode_rate";
        static constexpr const char* mediaStatus = "media_status";
        // The only tier 1 key without a payload member.
        static constexpr const char* audioMetadata = "audio_metadata";
    };

    // A video or time-code rate of tier 1.
    struct Rate {
        static constexpr const char* fps = "fps";
        // Read from the timecode rate, this flag decides whether the timeline counts drop-frame.
        static constexpr const char* dropFrame = "drop_frame";
        static constexpr const char* label = "label";
    };

    struct Tier2 {
        static constexpr const char* sourceSoftware = "source_software";
        static constexpr const char* sourceSoftwareVersion = "source_software_version";
        static constexpr const char* projectType = "project_type";
        // Neither this key nor "muted_clips" has a row in the Tier2 table; the other four do.
        static constexpr const char* sourceFilePaths = "source_file_paths";
        static constexpr const char* markers = "markers";
        static constexpr const char* mutedClips = "muted_clips";
    };

    // One marker of Tier2::markers.
    struct Marker {
        // The same string as Tier1::type, but in a different object, so the two do not collide.
        static constexpr const char* type = "type";
        static constexpr const char* position = "position";
        static constexpr const char* timecode = "timecode";
        static constexpr const char* comment = "comment";
    };

    // All four are read back, each as optional text.
    struct Tier3 {
        static constexpr const char* sessionName = "session_name";
        static constexpr const char* versionFormat = "version_format";
        static constexpr const char* creationDate = "creation_date";
        static constexpr const char* compositionLength = "composition_length";
    };
};

} // namespace morvane
