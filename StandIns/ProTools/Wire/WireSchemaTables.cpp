// The scripting service's message and enum tables, per host generation (bit 0: 2024.10, bit 1: 2025.6,
// bit 2: 2025.10). Field lists of every body the host reads or writes, with their nested messages;
// enum values as each generation numbers and spells them.
#include "StandIns/ProTools/Wire/WireSchema.h"

namespace standin::wire {

namespace {

using enum FieldType;
// The number slot of a value that a generation lacks holds this marker. Zero could not do that
// job, because 0 is a real number in these tables: LinkToSourceAudio is 0 in 2024.10, and
// CommandErrorType starts at 0 in all three generations.
constexpr int none = WireEnumValue::absent;

const WireField CloseSessionRequestBodyFields[] = {
    {"save_on_close", "saveOnClose", boolean, nullptr, false, 0b111},
};
// Carries the same eleven fields as MemoryLocationFields, with color_index in another place, so
// what is written here can be read back under the same names. Keep the two in step when a field
// changes. The times are text, not numbers.
const WireField CreateMemoryLocationRequestBodyFields[] = {
    {"number", "number", int32, nullptr, false, 0b111},
    {"name", "name", text, nullptr, false, 0b111},
    {"start_time", "startTime", text, nullptr, false, 0b111},
    {"end_time", "endTime", text, nullptr, false, 0b111},
    {"time_properties", "timeProperties", enumeration, "TimeProperties", false, 0b111},
    {"reference", "reference", enumeration, "MemoryLocationReference", false, 0b111},
    {"general_properties", "generalProperties", message, "MemoryLocationProperties", false, 0b111},
    {"comments", "comments", text, nullptr, false, 0b111},
    {"color_index", "colorIndex", int32, nullptr, false, 0b111},
    {"location", "location", enumeration, "MarkerLocation", false, 0b111},
    {"track_name", "trackName", text, nullptr, false, 0b111},
};
// The four enums used here (TrackFormat, TrackType, TrackTimebase, TrackInsertionPoint) keep the
// same numbers in all three generations, unlike most enums below. The type is found by the string
// in the fourth column, so a typing slip there compiles without complaint and shows up only at
// lookup.
const WireField CreateNewTracksRequestBodyFields[] = {
    {"number_of_tracks", "numberOfTracks", int32, nullptr, false, 0b111},
    {"track_name", "trackName", text, nullptr, false, 0b111},
    {"track_format", "trackFormat", enumeration, "TrackFormat", false, 0b111},
    {"track_type", "trackType", enumeration, "TrackType", false, 0b111},
    {"track_timebase", "trackTimebase", enumeration, "TrackTimebase", false, 0b111},
    {"pagination_request", "paginationRequest", message, "PaginationRequest", false, 0b111},
    {"insertion_point_position", "insertionPointPosition", enumeration, "TrackInsertionPoint", false, 0b111},
    {"insertion_point_track_name", "insertionPointTrackName", text, nullptr, false, 0b111},
};
// Under 2024.10 the reply gives names but no ids, since created_track_ids has mask 0b110. Code
// that must run on all three generations has to work from created_track_names or look the tracks
// up afterwards.
const WireField CreateNewTracksResponseBodyFields[] = {
    {"number_of_tracks", "numberOfTracks", int32, nullptr, false, 0b111},
    {"created_track_names", "createdTrackNames", text, nullptr, true, 0b111},
    {"pagination_response", "paginationResponse", message, "PaginationResponse", false, 0b111},
    {"created_track_ids", "createdTrackIds", text, nullptr, true, 0b110},
};
// Sample rate and bit depth are enumerations, not plain numbers, and behave differently. SR_48000
// is numbered 48000 in each generation, while Bit24 is 2 in 2024.10 and 3 in the later two, so bit
// depth has to go through the enum table.
const WireField CreateSessionRequestBodyFields[] = {
    {"session_name", "sessionName", text, nullptr, false, 0b111},
    {"create_from_template", "createFromTemplate", boolean, nullptr, false, 0b111},
    {"template_group", "templateGroup", text, nullptr, false, 0b111},
    {"template_name", "templateName", text, nullptr, false, 0b111},
    {"file_type", "fileType", enumeration, "FileType", false, 0b111},
    {"sample_rate", "sampleRate", enumeration, "SampleRate", false, 0b111},
    {"input_output_settings", "inputOutputSettings", enumeration, "IOSettings", false, 0b111},
    {"is_interleaved", "isInterleaved", boolean, nullptr, false, 0b111},
    {"session_location", "sessionLocation", text, nullptr, false, 0b111},
    {"is_cloud_project", "isCloudProject", boolean, nullptr, false, 0b111},
    {"create_from_aaf", "createFromAaf", boolean, nullptr, false, 0b111},
    {"path_to_aaf", "pathToAaf", text, nullptr, false, 0b111},
    {"bit_depth", "bitDepth", enumeration, "BitDepth", false, 0b111},
};
// The whole body has mask 0b100, matching the DeleteTracks command row. If the command's mask were
// widened without these, an older generation would get a request with no fields it knows.
const WireField DeleteTracksRequestBodyFields[] = {
    {"track_ids", "trackIds", text, nullptr, true, 0b100},
    {"track_names", "trackNames", text, nullptr, true, 0b100},
    {"delete_track_behavior_options", "deleteTrackBehaviorOptions", message, "DeleteTrackBehaviorOptions", false, 0b100},
};
// Gives a count and nothing else. When it is lower than the number of tracks asked for, this body
// cannot tell which ones were left, so the track list has to be read again.
const WireField DeleteTracksResponseBodyFields[] = {
    {"success_count", "successCount", int32, nullptr, false, 0b100},
};
// Here start_time and end_time are TimelineLocation messages, whereas the same names in
// CreateMemoryLocationRequestBody are plain text. A field therefore has to be looked up within its
// message, not by name alone. They and audio_encoding_options are missing from 2024.10; files_list
// and mix_source_list share one element type and exist in all three.
const WireField ExportMixRequestBodyFields[] = {
    {"preset_path", "presetPath", text, nullptr, false, 0b111},
    {"file_name", "fileName", text, nullptr, false, 0b111},
    {"file_type", "fileType", enumeration, "EM_FileType", false, 0b111},
    {"files_list", "filesList", message, "EM_SourceInfo", true, 0b111},
    {"audio_info", "audioInfo", message, "EM_AudioInfo", false, 0b111},
    {"video_info", "videoInfo", message, "EM_VideoInfo", false, 0b111},
    {"location_info", "locationInfo", message, "EM_LocationInfo", false, 0b111},
    {"dolby_atmos_info", "dolbyAtmosInfo", message, "EM_DolbyAtmosInfo", false, 0b111},
    {"offline_bounce", "offlineBounce", enumeration, "TripleBool", false, 0b111},
    {"mix_source_list", "mixSourceList", message, "EM_SourceInfo", true, 0b111},
    {"audio_encoding_options", "audioEncodingOptions", message, "AudioEncodingOptions", false, 0b110},
    {"start_time", "startTime", message, "TimelineLocation", false, 0b110},
    {"end_time", "endTime", message, "TimelineLocation", false, 0b110},
};
// The unit of times can be given by track_offset_options in all three generations, and by
// location_type from 2025.6 on. The two use different enums with different numbers, so a value
// cannot be copied from one to the other.
const WireField ExportSessionInfoAsTextRequestBodyFields[] = {
    {"include_file_list", "includeFileList", boolean, nullptr, false, 0b111},
    {"include_clip_list", "includeClipList", boolean, nullptr, false, 0b111},
    {"include_markers", "includeMarkers", boolean, nullptr, false, 0b111},
    {"include_plugin_list", "includePluginList", boolean, nullptr, false, 0b111},
    {"include_track_edls", "includeTrackEdls", boolean, nullptr, false, 0b111},
    {"show_sub_frames", "showSubFrames", boolean, nullptr, false, 0b111},
    {"include_user_timestamps", "includeUserTimestamps", boolean, nullptr, false, 0b111},
    {"track_list_type", "trackListType", enumeration, "TrackListType", false, 0b111},
    {"fade_handling_type", "fadeHandlingType", enumeration, "FadeHandlingType", false, 0b111},
    {"track_offset_options", "trackOffsetOptions", enumeration, "TrackOffsetOptions", false, 0b111},
    {"text_as_file_format", "textAsFileFormat", enumeration, "TextAsFileFormat", false, 0b111},
    {"output_type", "outputType", enumeration, "ESI_OutputType", false, 0b111},
    {"output_path", "outputPath", text, nullptr, false, 0b111},
    {"location_type", "locationType", enumeration, "TimelineLocationType", false, 0b110},
};
// The reply has room for one text and no path or file name. A caller that asked for a file has to
// remember the output_path it sent.
const WireField ExportSessionInfoAsTextResponseBodyFields[] = {
    {"session_info", "sessionInfo", text, nullptr, false, 0b111},
};
// Pages through pagination_request alone. GetTrackListRequestBody and GetFileLocationRequestBody
// also take a page_limit, which would be an unknown field here.
const WireField GetClipListRequestBodyFields[] = {
    {"pagination_request", "paginationRequest", message, "PaginationRequest", false, 0b110},
};
// Has pagination_response but no stats, unlike the file location, memory location and track list
// replies. Shared paging code must not depend on stats, or it finds no total for clips.
const WireField GetClipListResponseBodyFields[] = {
    {"clips", "clips", message, "Clip", true, 0b110},
    {"pagination_response", "paginationResponse", message, "PaginationResponse", false, 0b110},
};
// Both this request and its enum exist in 2025.10 alone, so the field mask, the ColorPaletteTarget
// numbers and the GetColorPalette command row have to be changed together.
const WireField GetColorPaletteRequestBodyFields[] = {
    {"color_palette_target", "colorPaletteTarget", enumeration, "ColorPaletteTarget", false, 0b100},
};
// Colours come back as text, while SetTrackColorRequestBody takes an int32 color_index. An entry
// of this list cannot be sent back as it stands.
const WireField GetColorPaletteResponseBodyFields[] = {
    {"color_list", "colorList", text, nullptr, true, 0b100},
};
// A page size can be given here in two places, page_limit and the limit inside pagination_request.
// The values of FileLocationTypeFilter are not listed below, so file_filters can be handled by
// number but not by spelling.
const WireField GetFileLocationRequestBodyFields[] = {
    {"page_limit", "pageLimit", int32, nullptr, false, 0b111},
    {"file_filters", "fileFilters", enumeration, "FileLocationTypeFilter", true, 0b111},
    {"pagination_request", "paginationRequest", message, "PaginationRequest", false, 0b111},
};
// The fields stats and pagination_response name two separate messages, Pagination and
// PaginationResponse, which happen to have the same three fields. All three generations know both.
const WireField GetFileLocationResponseBodyFields[] = {
    {"stats", "stats", message, "Pagination", false, 0b111},
    {"file_locations", "fileLocations", message, "FileLocation", true, 0b111},
    {"pagination_response", "paginationResponse", message, "PaginationResponse", false, 0b111},
};
// With nothing but paging here, a caller cannot ask for a single memory location and has to pick
// it out of the reply itself.
const WireField GetMemoryLocationsRequestBodyFields[] = {
    {"pagination_request", "paginationRequest", message, "PaginationRequest", false, 0b111},
};
// The list comes before stats here, while the track and file location replies put stats first.
// Readers should find fields by name and not by their position in the table.
const WireField GetMemoryLocationsResponseBodyFields[] = {
    {"memory_locations", "memoryLocations", message, "MemoryLocation", true, 0b111},
    {"stats", "stats", message, "Pagination", false, 0b111},
    {"pagination_response", "paginationResponse", message, "PaginationResponse", false, 0b111},
};
// Under 2024.10 the reply has version alone. The minor and revision numbers start with 2025.6, so
// a version comparison has to allow for them being absent and must not treat that as a reported 0.
const WireField GetPTSLVersionResponseBodyFields[] = {
    {"version", "version", int32, nullptr, false, 0b111},
    {"version_minor", "versionMinor", int32, nullptr, false, 0b110},
    {"version_revision", "versionRevision", int32, nullptr, false, 0b110},
};
// SessionAudioFormat has no listed values, so both fields carry bare numbers that no table here
// can turn into a spelling.
const WireField GetSessionAudioFormatResponseBodyFields[] = {
    {"current_setting", "currentSetting", enumeration, "SessionAudioFormat", false, 0b111},
    {"possible_settings", "possibleSettings", enumeration, "SessionAudioFormat", true, 0b111},
};
const WireField GetSessionBitDepthResponseBodyFields[] = {
    {"current_setting", "currentSetting", enumeration, "BitDepth", false, 0b111},
    {"possible_settings", "possibleSettings", enumeration, "BitDepth", true, 0b111},
};
// The command row has nullptr for its request, so this reply is the only body that GetSessionName
// needs described.
const WireField GetSessionNameResponseBodyFields[] = {
    {"session_name", "sessionName", text, nullptr, false, 0b111},
};
// The path sits one level down, in the path field of FileLocation. In OpenSessionRequestBody and
// ImportRequestBody the field of the same name is plain text, so a reply has to be unwrapped
// before its path is sent on.
const WireField GetSessionPathResponseBodyFields[] = {
    {"session_path", "sessionPath", message, "FileLocation", false, 0b111},
};
// Breaks the pattern of the bit depth, audio format and time code rate replies: the field is
// called sample_rate, not current_setting, and there is no possible_settings list. A generic
// reader of settings would miss it.
const WireField GetSessionSampleRateResponseBodyFields[] = {
    {"sample_rate", "sampleRate", enumeration, "SampleRate", false, 0b111},
};
// Current and possible rates share one enum whose numbers are one higher from 2025.6 on. The two
// fields must be decoded with the same generation, or the current rate may seem to be missing from
// its own list.
const WireField GetSessionTimeCodeRateResponseBodyFields[] = {
    {"current_setting", "currentSetting", enumeration, "SessionTimeCodeRate", false, 0b111},
    {"possible_settings", "possibleSettings", enumeration, "SessionTimeCodeRate", true, 0b111},
};
// The unit is asked for through TrackOffsetOptions in time_scale, and from 2025.6 also through
// TimelineLocationType in location_type. Samples is 4 or 5 in the first enum, by generation, and 1
// in the second.
const WireField GetTimelineSelectionRequestBodyFields[] = {
    {"time_scale", "timeScale", enumeration, "TrackOffsetOptions", false, 0b111},
    {"location_type", "locationType", enumeration, "TimelineLocationType", false, 0b110},
};
// The pre-roll and post-roll switches are booleans here but TripleBool in
// SetTimelineSelectionRequestBody. To restore a selection read from this reply, map true to
// TB_True, which is 2 in 2024.10 and 3 later. Sending a bare 1 would mean TB_False in 2024.10 and
// TB_None after it.
const WireField GetTimelineSelectionResponseBodyFields[] = {
    {"play_start_marker_time", "playStartMarkerTime", text, nullptr, false, 0b111},
    {"in_time", "inTime", text, nullptr, false, 0b111},
    {"out_time", "outTime", text, nullptr, false, 0b111},
    {"pre_roll_start_time", "preRollStartTime", text, nullptr, false, 0b111},
    {"post_roll_stop_time", "postRollStopTime", text, nullptr, false, 0b111},
    {"pre_roll_enabled", "preRollEnabled", boolean, nullptr, false, 0b111},
    {"post_roll_enabled", "postRollEnabled", boolean, nullptr, false, 0b111},
};
// Filters are a list of small messages, so that one can be inverted without affecting the others;
// is_filter_list_additive applies to the list as a whole. As in the file location request, a page
// size fits in two places.
const WireField GetTrackListRequestBodyFields[] = {
    {"page_limit", "pageLimit", int32, nullptr, false, 0b111},
    {"track_filter_list", "trackFilterList", message, "TrackListInvertibleFilter", true, 0b111},
    {"is_filter_list_additive", "isFilterListAdditive", boolean, nullptr, false, 0b111},
    {"pagination_request", "paginationRequest", message, "PaginationRequest", false, 0b111},
};
// Has the same three rows as SelectTracksByNameResponseBodyFields, so a reader written for one
// reply also fits the other.
const WireField GetTrackListResponseBodyFields[] = {
    {"stats", "stats", message, "Pagination", false, 0b111},
    {"track_list", "trackList", message, "Track", true, 0b111},
    {"pagination_response", "paginationResponse", message, "PaginationResponse", false, 0b111},
};
// The numbers are unsafe to compare directly: 1 is TS_TransportStopped in 2024.10 and
// TS_TransportPlaying in the later two.
const WireField GetTransportStateResponseBodyFields[] = {
    {"current_setting", "currentSetting", enumeration, "TransportState", false, 0b111},
    {"possible_settings", "possibleSettings", enumeration, "TransportState", true, 0b111},
};
// A single boolean, known to all three generations, so readiness can be asked before anything is
// known about which generation is answering.
const WireField HostReadyCheckResponseBodyFields[] = {
    {"is_host_ready", "isHostReady", boolean, nullptr, false, 0b111},
};
// Both session_data and audio_data can be present whatever import_type says. The table describes
// what fits in the body and does not enforce which part goes with which type.
const WireField ImportRequestBodyFields[] = {
    {"session_path", "sessionPath", text, nullptr, false, 0b111},
    {"import_type", "importType", enumeration, "ImportType", false, 0b111},
    {"session_data", "sessionData", message, "SessionData", false, 0b111},
    {"audio_data", "audioData", message, "AudioData", false, 0b111},
};
// The names file_list, audio_operations and destination_path appear both at this level and inside
// audio_data. A search by bare field name could pick up the wrong level.
const WireField ImportResponseBodyFields[] = {
    {"file_list", "fileList", text, nullptr, true, 0b111},
    {"audio_operations", "audioOperations", enumeration, "AudioOperations", false, 0b111},
    {"destination_path", "destinationPath", text, nullptr, false, 0b111},
    {"audio_data", "audioData", message, "AudioData", false, 0b111},
};
// Under 2024.10 a session can be opened by path and nothing else. From 2025.6 on there is also
// behavior_options, whose message is registered below without fields, so no individual option can
// be named through this schema.
const WireField OpenSessionRequestBodyFields[] = {
    {"session_path", "sessionPath", text, nullptr, false, 0b111},
    {"behavior_options", "behaviorOptions", message, "OpenSessionBehaviorOptions", false, 0b110},
};
// The event field is not a list, so one reply carries at most one event, although
// SubscribeToEventsRequestBody can subscribe to many. A client has to poll again to collect the
// next one.
const WireField PollEventsResponseBodyFields[] = {
    {"event", "event", message, "EventResponseData", false, 0b110},
};
// Both fields are known to all three generations, so registering needs no knowledge of the host's
// generation.
const WireField RegisterConnectionRequestBodyFields[] = {
    {"company_name", "companyName", text, nullptr, false, 0b111},
    {"application_name", "applicationName", text, nullptr, false, 0b111},
};
// The id is text, not a number, so keep it as received and do not parse or reformat it.
const WireField RegisterConnectionResponseBodyFields[] = {
    {"session_id", "sessionId", text, nullptr, false, 0b111},
};
// The clip is found by name, as there is no id field. The boolean rename_file is a separate choice
// from the new name of the clip.
const WireField RenameTargetClipRequestBodyFields[] = {
    {"clip_name", "clipName", text, nullptr, false, 0b111},
    {"new_name", "newName", text, nullptr, false, 0b111},
    {"rename_file", "renameFile", boolean, nullptr, false, 0b111},
};
// The track can be given by track_id or by current_name, and both exist in all three generations.
// Mind the order of the rows: new_name stands between the two fields that identify the track.
const WireField RenameTargetTrackRequestBodyFields[] = {
    {"track_id", "trackId", text, nullptr, false, 0b111},
    {"new_name", "newName", text, nullptr, false, 0b111},
    {"current_name", "currentName", text, nullptr, false, 0b111},
};
// Only 2025.10 knows track_id here. For the two older generations the track has to be given by
// name, even if its id is already known from a Track message.
const WireField SelectAllClipsOnTrackRequestBodyFields[] = {
    {"track_name", "trackName", text, nullptr, false, 0b111},
    {"track_id", "trackId", text, nullptr, false, 0b100},
};
// Mirrors the request field for field, masks included. A caller that matches replies by track_id
// gets nothing to match on before 2025.10.
const WireField SelectAllClipsOnTrackResponseBodyFields[] = {
    {"track_name", "trackName", text, nullptr, false, 0b111},
    {"track_id", "trackId", text, nullptr, false, 0b100},
};
// The SelectionMode numbers are the same in all three generations, so selection_mode needs no
// translation by number; only the set of known spellings differs.
const WireField SelectTracksByNameRequestBodyFields[] = {
    {"track_names", "trackNames", text, nullptr, true, 0b111},
    {"selection_mode", "selectionMode", enumeration, "SelectionMode", false, 0b111},
    {"pagination_request", "paginationRequest", message, "PaginationRequest", false, 0b111},
};
// The reply carries full Track messages, not just names, so the ids and attributes of the selected
// tracks can be read without another GetTrackList call.
const WireField SelectTracksByNameResponseBodyFields[] = {
    {"stats", "stats", message, "Pagination", false, 0b111},
    {"track_list", "trackList", message, "Track", true, 0b111},
    {"pagination_response", "paginationResponse", message, "PaginationResponse", false, 0b111},
};
// The three TripleBool fields can say true, false or none, so a caller can leave a switch
// unstated, which a boolean could not express. TimelineUpdateVideo has no listed values and so
// goes by number. The unit in location_type cannot be stated to 2024.10.
const WireField SetTimelineSelectionRequestBodyFields[] = {
    {"play_start_marker_time", "playStartMarkerTime", text, nullptr, false, 0b111},
    {"in_time", "inTime", text, nullptr, false, 0b111},
    {"out_time", "outTime", text, nullptr, false, 0b111},
    {"pre_roll_start_time", "preRollStartTime", text, nullptr, false, 0b111},
    {"post_roll_stop_time", "postRollStopTime", text, nullptr, false, 0b111},
    {"pre_roll_enabled", "preRollEnabled", enumeration, "TripleBool", false, 0b111},
    {"post_roll_enabled", "postRollEnabled", enumeration, "TripleBool", false, 0b111},
    {"update_video_to", "updateVideoTo", enumeration, "TimelineUpdateVideo", false, 0b111},
    {"propagate_to_satellites", "propagateToSatellites", enumeration, "TripleBool", false, 0b111},
    {"location_type", "locationType", enumeration, "TimelineLocationType", false, 0b110},
};
// One color_index covers all the tracks given by id or by name. Colouring tracks differently takes
// one request for each colour.
const WireField SetTrackColorRequestBodyFields[] = {
    {"track_ids", "trackIds", text, nullptr, true, 0b100},
    {"track_names", "trackNames", text, nullptr, true, 0b100},
    {"color_index", "colorIndex", int32, nullptr, false, 0b100},
};
// As in the reply to DeleteTracks, a partial result shows as a lower count with no hint of which
// tracks were passed over.
const WireField SetTrackColorResponseBodyFields[] = {
    {"success_count", "successCount", int32, nullptr, false, 0b100},
};
// There is one enabled flag for the whole list, so a request puts the same state on all the named
// tracks. Muting two tracks and unmuting a third takes two requests.
const WireField SetTrackMuteStateRequestBodyFields[] = {
    {"track_names", "trackNames", text, nullptr, true, 0b111},
    {"enabled", "enabled", boolean, nullptr, false, 0b111},
};
// Shaped exactly like the mute and solo requests but kept as its own table, since messageTable
// binds fields by message name and each of the three can then change alone.
const WireField SetTrackOpenStateRequestBodyFields[] = {
    {"track_names", "trackNames", text, nullptr, true, 0b111},
    {"enabled", "enabled", boolean, nullptr, false, 0b111},
};
// Tracks are given by name here, as in the mute and open requests. A caller that holds ids has to
// turn them into names first.
const WireField SetTrackSoloStateRequestBodyFields[] = {
    {"track_names", "trackNames", text, nullptr, true, 0b111},
    {"enabled", "enabled", boolean, nullptr, false, 0b111},
};
// The destination track can be given by id or by name, and the place on it by SpotLocationData.
// That nested message also serves AudioData, so some of its fields have mask 0b111 although this
// body needs 2025.6 or later.
const WireField SpotClipsByIDRequestBodyFields[] = {
    {"src_clips", "srcClips", text, nullptr, true, 0b110},
    {"dst_track_id", "dstTrackId", text, nullptr, false, 0b110},
    {"dst_track_name", "dstTrackName", text, nullptr, false, 0b110},
    {"dst_location_data", "dstLocationData", message, "SpotLocationData", false, 0b110},
    {"clip_instance_attributes", "clipInstanceAttributes", message, "ClipInstanceAttributes", false, 0b110},
};
// Subscriptions go out as a list of nested messages, so several events fit in one request. The
// table says nothing about whether a second request adds to the first or replaces it.
const WireField SubscribeToEventsRequestBodyFields[] = {
    {"events", "events", message, "EventRequestData", true, 0b110},
};
// Two pairs of fields share their enums: destination with audio_destination, and location with
// audio_location. All four are known to the three generations, so neither pair can be dropped as a
// duplicate. This message is used both in the import request and in its reply.
const WireField AudioDataFields[] = {
    {"file_list", "fileList", text, nullptr, true, 0b111},
    {"audio_operations", "audioOperations", enumeration, "AudioOperations", false, 0b111},
    {"destination_path", "destinationPath", text, nullptr, false, 0b111},
    {"destination", "destination", enumeration, "MediaDestination", false, 0b111},
    {"location", "location", enumeration, "MediaLocation", false, 0b111},
    {"location_data", "locationData", message, "SpotLocationData", false, 0b111},
    {"audio_destination", "audioDestination", enumeration, "MediaDestination", false, 0b111},
    {"audio_location", "audioLocation", enumeration, "MediaLocation", false, 0b111},
};
// A wrapper around one nested message. The extra level has to be kept on the wire: MP3 options go
// inside encoding_options_mp3, not directly in this message.
const WireField AudioEncodingOptionsFields[] = {
    {"encoding_options_mp3", "encodingOptionsMp3", message, "MP3EncodingOptions", false, 0b110},
};
// Each point of a clip is a MediaTimePosition with its own unit, so two points may only be
// compared after their time_type values are found to agree. ClipType has no listed values and is a
// bare number here. There are two names, full and root, and they should not be mixed in lookups.
const WireField ClipFields[] = {
    {"file_id", "fileId", text, nullptr, false, 0b110},
    {"clip_id", "clipId", text, nullptr, false, 0b110},
    {"clip_full_name", "clipFullName", text, nullptr, false, 0b110},
    {"clip_root_name", "clipRootName", text, nullptr, false, 0b110},
    {"clip_type", "clipType", enumeration, "ClipType", false, 0b110},
    {"start_point", "startPoint", message, "MediaTimePosition", false, 0b110},
    {"end_point", "endPoint", message, "MediaTimePosition", false, 0b110},
    {"sync_point", "syncPoint", message, "MediaTimePosition", false, 0b110},
    {"group_name", "groupName", text, nullptr, false, 0b110},
    {"src_start_point", "srcStartPoint", message, "MediaTimePosition", false, 0b110},
    {"src_end_point", "srcEndPoint", message, "MediaTimePosition", false, 0b110},
    {"transpose_semitones", "transposeSemitones", int32, nullptr, false, 0b110},
    {"transpose_cents", "transposeCents", int32, nullptr, false, 0b110},
};
// Shows why masks belong to fields and not to messages: 2025.6 knows color_index but neither
// is_muted nor locked_states, which need 2025.10. Checking that the message is known is not enough
// before filling it.
const WireField ClipInstanceAttributesFields[] = {
    {"color_index", "colorIndex", int32, nullptr, false, 0b110},
    {"is_muted", "isMuted", boolean, nullptr, false, 0b100},
    {"locked_states", "lockedStates", enumeration, "ClipInstanceLockedState", true, 0b100},
};
// These are plain booleans, so there is no way to mark one as unstated, as TripleBool allows
// elsewhere. The message is reached from the DeleteTracks request alone and shares its 0b100 mask.
const WireField DeleteTrackBehaviorOptionsFields[] = {
    {"keep_folder_members", "keepFolderMembers", boolean, nullptr, false, 0b100},
    {"keep_alternate_playlists", "keepAlternatePlaylists", boolean, nullptr, false, 0b100},
    {"coalesce_automation", "coalesceAutomation", boolean, nullptr, false, 0b100},
};
// The rate can be given as a SampleRate value or as a plain int32 in sample_rate_custom, which is
// the way to state a rate the enum does not list. Both compression_type and export_format have
// their own None value, distinct from Unknown.
const WireField EM_AudioInfoFields[] = {
    {"compression_type", "compressionType", enumeration, "CompressionType", false, 0b111},
    {"export_format", "exportFormat", enumeration, "ExportFormat", false, 0b111},
    {"bit_depth", "bitDepth", enumeration, "BitDepth", false, 0b111},
    {"sample_rate", "sampleRate", enumeration, "SampleRate", false, 0b111},
    {"pad_to_frame_boundary", "padToFrameBoundary", enumeration, "TripleBool", false, 0b111},
    {"delivery_format", "deliveryFormat", enumeration, "EM_DeliveryFormat", false, 0b111},
    {"sample_rate_custom", "sampleRateCustom", int32, nullptr, false, 0b111},
};
// Codec settings are an open list of PropertyContainer entries, so the schema does not fix which
// properties exist; their names and types travel with the data.
const WireField EM_CodecInfoFields[] = {
    {"codec_name", "codecName", text, nullptr, false, 0b111},
    {"property_list", "propertyList", message, "PropertyContainer", true, 0b111},
};
// Here frame_rate is an int32 and not a SessionTimeCodeRate value. Passing the enum's number would
// be wrong: STCR_Fps24 is numbered 1 or 2, not 24.
const WireField EM_DolbyAtmosInfoFields[] = {
    {"add_first_frame_of_action", "addFirstFrameOfAction", enumeration, "TripleBool", false, 0b111},
    {"timecode_value", "timecodeValue", text, nullptr, false, 0b111},
    {"frame_rate", "frameRate", int32, nullptr, false, 0b111},
    {"property_list", "propertyList", message, "PropertyContainer", true, 0b111},
};
// The import and clean-up switches are TripleBool, so 0 is not false: it is TB_None in 2024.10 and
// TBool_Unknown later. False has to be sent as 1 or 2, by generation.
const WireField EM_ImportOptionsFields[] = {
    {"import_destination", "importDestination", enumeration, "MediaDestination", false, 0b111},
    {"import_location", "importLocation", enumeration, "MediaLocation", false, 0b111},
    {"gaps_between_clips", "gapsBetweenClips", int32, nullptr, false, 0b111},
    {"import_audio_from_file", "importAudioFromFile", enumeration, "TripleBool", false, 0b111},
    {"remove_existing_video_tracks", "removeExistingVideoTracks", enumeration, "TripleBool", false, 0b111},
    {"remove_existing_video_clips", "removeExistingVideoClips", enumeration, "TripleBool", false, 0b111},
    {"clear_destination_video_track_playlist", "clearDestinationVideoTrackPlaylist", enumeration, "TripleBool", false, 0b111},
};
// The destination is an enum, with the folder itself as text in directory. EM_FD_Directory is the
// enum value that such a path goes with, so the two fields should be set together.
const WireField EM_LocationInfoFields[] = {
    {"import_after_bounce", "importAfterBounce", enumeration, "TripleBool", false, 0b111},
    {"import_options", "importOptions", message, "EM_ImportOptions", false, 0b111},
    {"file_destination", "fileDestination", enumeration, "EM_FileDestination", false, 0b111},
    {"directory", "directory", text, nullptr, false, 0b111},
};
// A source is a kind and a name, and both are needed to tell, for example, a bus from an output of
// the same name. Both source lists of ExportMixRequestBody use this message.
const WireField EM_SourceInfoFields[] = {
    {"source_type", "sourceType", enumeration, "EM_SourceType", false, 0b111},
    {"name", "name", text, nullptr, false, 0b111},
};
// The same TripleBool rule holds for include_video and replace_timecode_track: neither false nor
// true is number 0 or has the same number in each generation.
const WireField EM_VideoInfoFields[] = {
    {"include_video", "includeVideo", enumeration, "TripleBool", false, 0b111},
    {"export_option", "exportOption", enumeration, "EM_VideoExportOptions", false, 0b111},
    {"replace_timecode_track", "replaceTimecodeTrack", enumeration, "TripleBool", false, 0b111},
    {"codec_info", "codecInfo", message, "EM_CodecInfo", false, 0b111},
};
// To the schema event_data_json is ordinary text. Its content is not described here and has to be
// built or parsed in a separate step.
const WireField EventRequestDataFields[] = {
    {"event_id", "eventId", enumeration, "EventId", false, 0b110},
    {"event_data_json", "eventDataJson", text, nullptr, false, 0b110},
};
// Same rows as EventRequestData under another message name. Compare event_id with the id
// subscribed to before parsing the text, as the table gives no common shape for the payload.
const WireField EventResponseDataFields[] = {
    {"event_id", "eventId", enumeration, "EventId", false, 0b110},
    {"event_data_json", "eventDataJson", text, nullptr, false, 0b110},
};
// The file_id field starts with 2025.6, so under 2024.10 a file can be recognised by its path
// alone. This message also carries the session path in GetSessionPathResponseBody.
const WireField FileLocationFields[] = {
    {"path", "path", text, nullptr, false, 0b111},
    {"info", "info", message, "FileLocationInfo", false, 0b111},
    {"file_id", "fileId", text, nullptr, false, 0b110},
};
// Kept as a message of its own because FileLocation refers to it by name; flattening it would
// change where is_online sits on the wire.
const WireField FileLocationInfoFields[] = {
    {"is_online", "isOnline", boolean, nullptr, false, 0b111},
};
// The one int64 in the tables. Counted in samples at 48000 a second, an int32 would overflow after
// about 44739 seconds, or roughly 12.4 hours, so the value must not be narrowed when read. It
// means nothing without the unit in time_type.
const WireField MediaTimePositionFields[] = {
    {"position", "position", int64, nullptr, false, 0b110},
    {"time_type", "timeType", enumeration, "BasicTimeType", false, 0b110},
};
// The reply side of the memory location fields. MemoryLocationReference has no listed values, so
// reference is handled as a number, while time_properties and location can also be spelled.
const WireField MemoryLocationFields[] = {
    {"number", "number", int32, nullptr, false, 0b111},
    {"name", "name", text, nullptr, false, 0b111},
    {"start_time", "startTime", text, nullptr, false, 0b111},
    {"end_time", "endTime", text, nullptr, false, 0b111},
    {"time_properties", "timeProperties", enumeration, "TimeProperties", false, 0b111},
    {"reference", "reference", enumeration, "MemoryLocationReference", false, 0b111},
    {"general_properties", "generalProperties", message, "MemoryLocationProperties", false, 0b111},
    {"comments", "comments", text, nullptr, false, 0b111},
    {"location", "location", enumeration, "MarkerLocation", false, 0b111},
    {"track_name", "trackName", text, nullptr, false, 0b111},
    {"color_index", "colorIndex", int32, nullptr, false, 0b111},
};
// The window configuration and the venue snapshot each come as an index and a name, and
// window_configuration is a boolean beside its pair. The first six rows are switches saying what a
// location covers, not the stored settings themselves.
const WireField MemoryLocationPropertiesFields[] = {
    {"zoom_settings", "zoomSettings", boolean, nullptr, false, 0b111},
    {"pre_post_roll_times", "prePostRollTimes", boolean, nullptr, false, 0b111},
    {"track_visibility", "trackVisibility", boolean, nullptr, false, 0b111},
    {"track_heights", "trackHeights", boolean, nullptr, false, 0b111},
    {"group_enables", "groupEnables", boolean, nullptr, false, 0b111},
    {"window_configuration", "windowConfiguration", boolean, nullptr, false, 0b111},
    {"window_configuration_index", "windowConfigurationIndex", int32, nullptr, false, 0b111},
    {"window_configuration_name", "windowConfigurationName", text, nullptr, false, 0b111},
    {"venue_snapshot_index", "venueSnapshotIndex", int32, nullptr, false, 0b111},
    {"venue_snapshot_name", "venueSnapshotName", text, nullptr, false, 0b111},
};
// Here bit_rate is an enum whose numbers are bits per second: 320 kbps is 320000, not 320. A rate
// missing from the enum's list has no value to send.
const WireField MP3EncodingOptionsFields[] = {
    {"bit_rate", "bitRate", enumeration, "MP3EncodingOptionsConstantBitRate", false, 0b110},
    {"quality", "quality", enumeration, "MP3EncodingOptionsQuality", false, 0b110},
};
// Type of the stats field in the list replies. It matches PaginationResponse field for field, but
// the two are looked up under different names and both rows are needed.
const WireField PaginationFields[] = {
    {"total", "total", int32, nullptr, false, 0b111},
    {"limit", "limit", int32, nullptr, false, 0b111},
    {"offset", "offset", int32, nullptr, false, 0b111},
};
// Has no total, since that is known to the host and comes back in the reply. The fields are int32,
// so large lists have to stay within that range.
const WireField PaginationRequestFields[] = {
    {"limit", "limit", int32, nullptr, false, 0b111},
    {"offset", "offset", int32, nullptr, false, 0b111},
};
// Adds total to the fields of the request, which lets a caller tell whether more is left after the
// page it received. GetClipListResponseBody gives its total here and nowhere else.
const WireField PaginationResponseFields[] = {
    {"total", "total", int32, nullptr, false, 0b111},
    {"limit", "limit", int32, nullptr, false, 0b111},
    {"offset", "offset", int32, nullptr, false, 0b111},
};
// Values of any kind travel as text, with the kind in type. A number 48000 is sent as the text
// 48000 with, for instance, DP_VT_int32, and the reader converts it back according to that type.
const WireField PropertyContainerFields[] = {
    {"container_name", "containerName", text, nullptr, false, 0b111},
    {"type", "type", enumeration, "DP_ValueTypes", false, 0b111},
    {"value", "value", text, nullptr, false, 0b111},
};
// Four of the option enums have no value for leaving things alone: an absent setting shows as
// Unknown from 2025.6 on, while in 2024.10 number 0 is already a real choice, such as
// LinkToSourceAudio. Set them explicitly. The mapping start time is text and the handle size an
// int32.
const WireField SessionDataFields[] = {
    {"audio_options", "audioOptions", enumeration, "AudioMediaOptions", false, 0b111},
    {"audio_handle_size", "audioHandleSize", int32, nullptr, false, 0b111},
    {"video_options", "videoOptions", enumeration, "VideoMediaOptions", false, 0b111},
    {"match_options", "matchOptions", enumeration, "MatchTrackOptions", false, 0b111},
    {"playlist_options", "playlistOptions", enumeration, "MainPlaylistOptions", false, 0b111},
    {"track_data_to_import", "trackDataToImport", message, "TrackDataToImport", false, 0b111},
    {"timecode_mapping_units", "timecodeMappingUnits", enumeration, "TimeCodeMappingOptions", false, 0b111},
    {"timecode_mapping_start_time", "timecodeMappingStartTime", text, nullptr, false, 0b111},
    {"adjust_session_start_time_to_match_source", "adjustSessionStartTimeToMatchSource", boolean, nullptr, false, 0b111},
};
// A place can be given as location_value with its unit in location_options, which all three
// generations know, or from 2025.6 on as a TimelineLocation. Under 2024.10 the pair is the only
// way. Here location_type says which point of the clip is placed, not the unit of time.
const WireField SpotLocationDataFields[] = {
    {"location_type", "locationType", enumeration, "SpotLocationType", false, 0b111},
    {"location_value", "locationValue", text, nullptr, false, 0b111},
    {"location_options", "locationOptions", enumeration, "TrackOffsetOptions", false, 0b111},
    {"location", "location", message, "TimelineLocation", false, 0b110},
};
// Here location_type's unit enum is used under the name time_type, and the position is text.
// MediaTimePosition also has a time_type field, but with BasicTimeType and an int64 position, so
// the two are not interchangeable.
const WireField TimelineLocationFields[] = {
    {"location", "location", text, nullptr, false, 0b110},
    {"time_type", "timeType", enumeration, "TimelineLocationType", false, 0b110},
};
// The colour is text, not the index that SetTrackColorRequestBody takes. The id and name exist in
// all three generations, but the parent folder fields start with 2025.6, so a folder tree cannot
// be built from this message under 2024.10.
const WireField TrackFields[] = {
    {"name", "name", text, nullptr, false, 0b111},
    {"type", "type", enumeration, "TrackType", false, 0b111},
    {"id", "id", text, nullptr, false, 0b111},
    {"index", "index", int32, nullptr, false, 0b111},
    {"color", "color", text, nullptr, false, 0b111},
    {"track_attributes", "trackAttributes", message, "TrackAttributes", false, 0b111},
    {"id_compressed", "idCompressed", text, nullptr, false, 0b111},
    {"format", "format", enumeration, "TrackFormat", false, 0b111},
    {"timebase", "timebase", enumeration, "TrackTimebase", false, 0b111},
    {"parent_folder_name", "parentFolderName", text, nullptr, false, 0b110},
    {"parent_folder_id", "parentFolderId", text, nullptr, false, 0b110},
};
// Some attributes are booleans and others TrackAttributeState, and the two need different tests.
// None is 0 in 2024.10 but 1 later, so treating any non-zero number as set would make every
// unselected track look selected from 2025.6 on. Compare with the enum's values instead. The edit
// selection is not reported by 2024.10.
const WireField TrackAttributesFields[] = {
    {"is_inactive", "isInactive", enumeration, "TrackAttributeState", false, 0b111},
    {"is_hidden", "isHidden", enumeration, "TrackAttributeState", false, 0b111},
    {"is_selected", "isSelected", enumeration, "TrackAttributeState", false, 0b111},
    {"contains_clips", "containsClips", boolean, nullptr, false, 0b111},
    {"contains_automation", "containsAutomation", boolean, nullptr, false, 0b111},
    {"is_soloed", "isSoloed", boolean, nullptr, false, 0b111},
    {"is_record_enabled", "isRecordEnabled", boolean, nullptr, false, 0b111},
    {"is_input_monitoring_on", "isInputMonitoringOn", enumeration, "TrackAttributeState", false, 0b111},
    {"is_smart_dsp_on", "isSmartDspOn", boolean, nullptr, false, 0b111},
    {"is_locked", "isLocked", boolean, nullptr, false, 0b111},
    {"is_muted", "isMuted", boolean, nullptr, false, 0b111},
    {"is_frozen", "isFrozen", boolean, nullptr, false, 0b111},
    {"is_open", "isOpen", boolean, nullptr, false, 0b111},
    {"is_online", "isOnline", boolean, nullptr, false, 0b111},
    {"is_record_enabled_safe", "isRecordEnabledSafe", boolean, nullptr, false, 0b111},
    {"is_smart_dsp_on_safe", "isSmartDspOnSafe", boolean, nullptr, false, 0b111},
    {"is_soloed_safe", "isSoloedSafe", boolean, nullptr, false, 0b111},
    {"has_edit_selection", "hasEditSelection", enumeration, "TrackAttributeState", false, 0b110},
};
// Three kinds of track data have a switch of their own; anything beyond them has to come from the
// preset that the path points to.
const WireField TrackDataToImportFields[] = {
    {"track_data_preset_path", "trackDataPresetPath", text, nullptr, false, 0b111},
    {"clip_gain", "clipGain", boolean, nullptr, false, 0b111},
    {"clips_and_media", "clipsAndMedia", boolean, nullptr, false, 0b111},
    {"volume_automation", "volumeAutomation", boolean, nullptr, false, 0b111},
};
// The inversion sits beside each filter, so the list can hold, say, Selected with is_inverted true
// to ask for the tracks that are not selected.
const WireField TrackListInvertibleFilterFields[] = {
    {"filter", "filter", enumeration, "TrackListFilter", false, 0b111},
    {"is_inverted", "isInverted", boolean, nullptr, false, 0b111},
};
// No command row names this message, so it has to be looked up directly when a call fails. It is a
// list, and taking the first entry alone may lose errors.
const WireField ResponseErrorFields[] = {
    {"errors", "errors", message, "CommandError", true, 0b111},
};
// An entry can be a warning, so an error list that is not empty does not by itself prove failure;
// look at is_warning first. The type is the stable part to test, while the message is free text.
const WireField CommandErrorFields[] = {
    {"command_error_type", "commandErrorType", enumeration, "CommandErrorType", false, 0b111},
    {"command_error_message", "commandErrorMessage", text, nullptr, false, 0b111},
    {"is_warning", "isWarning", boolean, nullptr, false, 0b111},
};

// Binds each message name to its field array. The compiler checks the array, but not the string,
// which must equal what field rows and commandTable use. Empty braces register a message that has
// no fields here, which is different from a missing row. The field arrays must stay above this
// table, as C++ needs them declared first; their static lifetime keeps the references to them
// valid. A new message needs both an array and a row.
const WireMessage messageTable[] = {
    {"CloseSessionRequestBody", CloseSessionRequestBodyFields},
    {"CreateMemoryLocationRequestBody", CreateMemoryLocationRequestBodyFields},
    {"CreateMemoryLocationResponseBody", {}},
    {"CreateNewTracksRequestBody", CreateNewTracksRequestBodyFields},
    {"CreateNewTracksResponseBody", CreateNewTracksResponseBodyFields},
    {"CreateSessionRequestBody", CreateSessionRequestBodyFields},
    {"DeleteTracksRequestBody", DeleteTracksRequestBodyFields},
    {"DeleteTracksResponseBody", DeleteTracksResponseBodyFields},
    {"ExportMixRequestBody", ExportMixRequestBodyFields},
    {"ExportSessionInfoAsTextRequestBody", ExportSessionInfoAsTextRequestBodyFields},
    {"ExportSessionInfoAsTextResponseBody", ExportSessionInfoAsTextResponseBodyFields},
    {"GetClipListRequestBody", GetClipListRequestBodyFields},
    {"GetClipListResponseBody", GetClipListResponseBodyFields},
    {"GetColorPaletteRequestBody", GetColorPaletteRequestBodyFields},
    {"GetColorPaletteResponseBody", GetColorPaletteResponseBodyFields},
    {"GetFileLocationRequestBody", GetFileLocationRequestBodyFields},
    {"GetFileLocationResponseBody", GetFileLocationResponseBodyFields},
    {"GetMemoryLocationsRequestBody", GetMemoryLocationsRequestBodyFields},
    {"GetMemoryLocationsResponseBody", GetMemoryLocationsResponseBodyFields},
    {"GetPTSLVersionResponseBody", GetPTSLVersionResponseBodyFields},
    {"GetSessionAudioFormatResponseBody", GetSessionAudioFormatResponseBodyFields},
    {"GetSessionBitDepthResponseBody", GetSessionBitDepthResponseBodyFields},
    {"GetSessionNameResponseBody", GetSessionNameResponseBodyFields},
    {"GetSessionPathResponseBody", GetSessionPathResponseBodyFields},
    {"GetSessionSampleRateResponseBody", GetSessionSampleRateResponseBodyFields},
    {"GetSessionTimeCodeRateResponseBody", GetSessionTimeCodeRateResponseBodyFields},
    {"GetTimelineSelectionRequestBody", GetTimelineSelectionRequestBodyFields},
    {"GetTimelineSelectionResponseBody", GetTimelineSelectionResponseBodyFields},
    {"GetTrackListRequestBody", GetTrackListRequestBodyFields},
    {"GetTrackListResponseBody", GetTrackListResponseBodyFields},
    {"GetTransportStateResponseBody", GetTransportStateResponseBodyFields},
    {"HostReadyCheckResponseBody", HostReadyCheckResponseBodyFields},
    {"ImportRequestBody", ImportRequestBodyFields},
    {"ImportResponseBody", ImportResponseBodyFields},
    {"OpenSessionRequestBody", OpenSessionRequestBodyFields},
    {"PollEventsResponseBody", PollEventsResponseBodyFields},
    {"RegisterConnectionRequestBody", RegisterConnectionRequestBodyFields},
    {"RegisterConnectionResponseBody", RegisterConnectionResponseBodyFields},
    {"RenameTargetClipRequestBody", RenameTargetClipRequestBodyFields},
    {"RenameTargetTrackRequestBody", RenameTargetTrackRequestBodyFields},
    {"SelectAllClipsOnTrackRequestBody", SelectAllClipsOnTrackRequestBodyFields},
    {"SelectAllClipsOnTrackResponseBody", SelectAllClipsOnTrackResponseBodyFields},
    {"SelectTracksByNameRequestBody", SelectTracksByNameRequestBodyFields},
    {"SelectTracksByNameResponseBody", SelectTracksByNameResponseBodyFields},
    {"SetTimelineSelectionRequestBody", SetTimelineSelectionRequestBodyFields},
    {"SetTrackColorRequestBody", SetTrackColorRequestBodyFields},
    {"SetTrackColorResponseBody", SetTrackColorResponseBodyFields},
    {"SetTrackMuteStateRequestBody", SetTrackMuteStateRequestBodyFields},
    {"SetTrackOpenStateRequestBody", SetTrackOpenStateRequestBodyFields},
    {"SetTrackSoloStateRequestBody", SetTrackSoloStateRequestBodyFields},
    {"SpotClipsByIDRequestBody", SpotClipsByIDRequestBodyFields},
    {"SubscribeToEventsRequestBody", SubscribeToEventsRequestBodyFields},
    {"AudioData", AudioDataFields},
    {"AudioEncodingOptions", AudioEncodingOptionsFields},
    {"Clip", ClipFields},
    {"ClipInstanceAttributes", ClipInstanceAttributesFields},
    {"DeleteTrackBehaviorOptions", DeleteTrackBehaviorOptionsFields},
    {"EM_AudioInfo", EM_AudioInfoFields},
    {"EM_CodecInfo", EM_CodecInfoFields},
    {"EM_DolbyAtmosInfo", EM_DolbyAtmosInfoFields},
    {"EM_ImportOptions", EM_ImportOptionsFields},
    {"EM_LocationInfo", EM_LocationInfoFields},
    {"EM_SourceInfo", EM_SourceInfoFields},
    {"EM_VideoInfo", EM_VideoInfoFields},
    {"EventRequestData", EventRequestDataFields},
    {"EventResponseData", EventResponseDataFields},
    {"FileLocation", FileLocationFields},
    {"FileLocationInfo", FileLocationInfoFields},
    {"MediaTimePosition", MediaTimePositionFields},
    {"MemoryLocation", MemoryLocationFields},
    {"MemoryLocationProperties", MemoryLocationPropertiesFields},
    {"MP3EncodingOptions", MP3EncodingOptionsFields},
    {"OpenSessionBehaviorOptions", {}},
    {"Pagination", PaginationFields},
    {"PaginationRequest", PaginationRequestFields},
    {"PaginationResponse", PaginationResponseFields},
    {"PropertyContainer", PropertyContainerFields},
    {"SessionData", SessionDataFields},
    {"SpotLocationData", SpotLocationDataFields},
    {"TimelineLocation", TimelineLocationFields},
    {"Track", TrackFields},
    {"TrackAttributes", TrackAttributesFields},
    {"TrackDataToImport", TrackDataToImportFields},
    {"TrackListInvertibleFilter", TrackListInvertibleFilterFields},
    {"ResponseError", ResponseErrorFields},
    {"CommandError", CommandErrorFields},
};

// Row layout of the enum tables: the value's number in 2024.10, 2025.6 and 2025.10, then its
// spellings, each with two generation masks. The first mask tells where a spelling is known, the
// second where it is the one picked. CopyFromSourceAudio is 1 in 2024.10 and 2 later, so a number
// cannot be decoded without its generation.
const WireEnumValue AudioMediaOptionsValues[] = {
    {{none, 0, 0}, {{{"AMOptions_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"LinkToSourceAudio", 0b111, 0b111}, {"AMOptions_LinkToSourceAudio", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"CopyFromSourceAudio", 0b111, 0b111}, {"AMOptions_CopyFromSourceAudio", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"ConsolidateFromSourceAudio", 0b111, 0b111}, {"AMOptions_ConsolidateFromSourceAudio", 0b110, 0b000}}}},
    {{3, 4, 4}, {{{"ForceToTargetSessionFormat", 0b111, 0b111}, {"AMOptions_ForceToTargetSessionFormat", 0b110, 0b000}}}},
};
// In a row the second masks do not overlap, and together they cover exactly the generations that
// have a number. AddAudio takes 0b111 and AOperations_AddAudio 0b000, so the longer form is known
// from 2025.6 but picked nowhere. Dropping a bit would leave a generation with a number and no
// spelling for it.
const WireEnumValue AudioOperationsValues[] = {
    {{none, 0, 0}, {{{"AOperations_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"AddAudio", 0b111, 0b111}, {"AOperations_AddAudio", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"CopyAudio", 0b111, 0b111}, {"AOperations_CopyAudio", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"ConvertAudio", 0b111, 0b111}, {"AOperations_ConvertAudio", 0b110, 0b000}}}},
    {{3, 4, 4}, {{{"Default", 0b111, 0b111}, {"AOperations_Default", 0b110, 0b000}}}},
};
// Absent from 2024.10 as a whole, in line with MediaTimePosition. Its four numbers agree with the
// first four of TimelineLocationType, but that enum goes on to 8, so a conversion is possible in
// one direction only.
const WireEnumValue BasicTimeTypeValues[] = {
    {{none, 0, 0}, {{{"BTType_Unknown", 0b110, 0b110}}}},
    {{none, 1, 1}, {{{"BTType_Samples", 0b110, 0b110}}}},
    {{none, 2, 2}, {{{"BTType_Ticks", 0b110, 0b110}}}},
    {{none, 3, 3}, {{{"BTType_Frames", 0b110, 0b110}}}},
};
// From 2025.6 on an Unknown value takes number 0 and pushes the rest up by one. A zero left over
// from an unset field therefore reads as Bit_None in 2024.10 and as BDepth_Unknown later.
const WireEnumValue BitDepthValues[] = {
    {{none, 0, 0}, {{{"BDepth_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"Bit_None", 0b111, 0b111}, {"BDepth_None", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"Bit16", 0b111, 0b111}, {"BDepth_16", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"Bit24", 0b111, 0b111}, {"BDepth_24", 0b110, 0b000}}}},
    {{3, 4, 4}, {{{"Bit32Float", 0b111, 0b111}, {"BDepth_32Float", 0b110, 0b000}}}},
};
// Two absent slots in front of the number and mask 0b100 say the same thing: the value exists in
// 2025.10 alone. Number slots and masks have to be changed together.
const WireEnumValue ColorPaletteTargetValues[] = {
    {{none, none, 0}, {{{"CPTarget_Unknown", 0b100, 0b100}}}},
    {{none, none, 1}, {{{"CPTarget_Tracks", 0b100, 0b100}}}},
    {{none, none, 2}, {{{"CPTarget_ClipInstances", 0b100, 0b100}}}},
    {{none, none, 3}, {{{"CPTarget_Clips", 0b100, 0b100}}}},
    {{none, none, 4}, {{{"CPTarget_Groups", 0b100, 0b100}}}},
    {{none, none, 5}, {{{"CPTarget_Markers", 0b100, 0b100}}}},
};
// The two spellings differ in prefix, CT_ against CType_, so one cannot be made from the other by
// adding a common prefix; both are written out.
const WireEnumValue CompressionTypeValues[] = {
    {{none, 0, 0}, {{{"CType_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"CT_None", 0b111, 0b111}, {"CType_None", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"CT_PCM", 0b111, 0b111}, {"CType_PCM", 0b110, 0b000}}}},
};
// Seventeen value types, numbered 0 to 16 in 2024.10 and 1 to 17 later. A slip of one generation
// goes unnoticed, because nearly every number is valid in both: 13 is DP_VT_string in 2024.10 and
// DP_VT_bool after it.
const WireEnumValue DP_ValueTypesValues[] = {
    {{none, 0, 0}, {{{"DPVTypes_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"DP_VT_double", 0b111, 0b111}, {"DPVTypes_Double", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"DP_VT_float", 0b111, 0b111}, {"DPVTypes_Float", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"DP_VT_int32", 0b111, 0b111}, {"DPVTypes_Int32", 0b110, 0b000}}}},
    {{3, 4, 4}, {{{"DP_VT_int64", 0b111, 0b111}, {"DPVTypes_Int64", 0b110, 0b000}}}},
    {{4, 5, 5}, {{{"DP_VT_uint32", 0b111, 0b111}, {"DPVTypes_Uint32", 0b110, 0b000}}}},
    {{5, 6, 6}, {{{"DP_VT_uint64", 0b111, 0b111}, {"DPVTypes_Uint64", 0b110, 0b000}}}},
    {{6, 7, 7}, {{{"DP_VT_sint32", 0b111, 0b111}, {"DPVTypes_Sint32", 0b110, 0b000}}}},
    {{7, 8, 8}, {{{"DP_VT_sint64", 0b111, 0b111}, {"DPVTypes_Sint64", 0b110, 0b000}}}},
    {{8, 9, 9}, {{{"DP_VT_fixed32", 0b111, 0b111}, {"DPVTypes_Fixed32", 0b110, 0b000}}}},
    {{9, 10, 10}, {{{"DP_VT_fixed64", 0b111, 0b111}, {"DPVTypes_Fixed64", 0b110, 0b000}}}},
    {{10, 11, 11}, {{{"DP_VT_sfixed32", 0b111, 0b111}, {"DPVTypes_Sfixed32", 0b110, 0b000}}}},
    {{11, 12, 12}, {{{"DP_VT_sfixed64", 0b111, 0b111}, {"DPVTypes_Sfixed64", 0b110, 0b000}}}},
    {{12, 13, 13}, {{{"DP_VT_bool", 0b111, 0b111}, {"DPVTypes_Bool", 0b110, 0b000}}}},
    {{13, 14, 14}, {{{"DP_VT_string", 0b111, 0b111}, {"DPVTypes_String", 0b110, 0b000}}}},
    {{14, 15, 15}, {{{"DP_VT_bytes", 0b111, 0b111}, {"DPVTypes_Bytes", 0b110, 0b000}}}},
    {{15, 16, 16}, {{{"DP_VT_enum", 0b111, 0b111}, {"DPVTypes_Enum", 0b110, 0b000}}}},
    {{16, 17, 17}, {{{"DP_VT_object", 0b111, 0b111}, {"DPVTypes_Object", 0b110, 0b000}}}},
};
// None and Unknown are separate values. None is a choice that can be sent in each generation,
// while Unknown has no number at all in 2024.10.
const WireEnumValue EM_DeliveryFormatValues[] = {
    {{none, 0, 0}, {{{"EMDFormat_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"EM_DF_None", 0b111, 0b111}, {"EMDFormat_None", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"EM_DF_FilePerMixSource", 0b111, 0b111}, {"EMDFormat_FilePerMixSource", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"EM_DF_SingleFile", 0b111, 0b111}, {"EMDFormat_SingleFile", 0b110, 0b000}}}},
};
// The number 2 is EM_FD_Directory in 2024.10 but EM_FD_SessionFolder later. A wrong generation
// would thus send a mix to the session folder and ignore the directory given.
const WireEnumValue EM_FileDestinationValues[] = {
    {{none, 0, 0}, {{{"EMFDestination_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"EM_FD_None", 0b111, 0b111}, {"EMFDestination_None", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"EM_FD_SessionFolder", 0b111, 0b111}, {"EMFDestination_SessionFolder", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"EM_FD_Directory", 0b111, 0b111}, {"EMFDestination_Directory", 0b110, 0b000}}}},
};
// The picked spelling changes between generations here. WAV is 2 and EM_WAV in 2024.10, 3 and
// EM_WAV in 2025.6, then 3 and EMFType_WAV in 2025.10: same number as before, other spelling. M4A
// has no number in 2024.10, so it cannot be asked for there.
const WireEnumValue EM_FileTypeValues[] = {
    {{none, 0, 0}, {{{"EMFType_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"EMFType_None", 0b110, 0b100}, {"EM_None", 0b111, 0b011}}}},
    {{1, 2, 2}, {{{"EMFType_MOV", 0b110, 0b100}, {"EM_MOV", 0b111, 0b011}}}},
    {{2, 3, 3}, {{{"EMFType_WAV", 0b110, 0b100}, {"EM_WAV", 0b111, 0b011}}}},
    {{3, 4, 4}, {{{"EMFType_AIFF", 0b110, 0b100}, {"EM_AIFF", 0b111, 0b011}}}},
    {{4, 5, 5}, {{{"EMFType_MP3", 0b110, 0b100}, {"EM_MP3", 0b111, 0b011}}}},
    {{5, 6, 6}, {{{"EMFType_MXFOPAtom", 0b110, 0b100}, {"EM_MXFOPAtom", 0b111, 0b011}}}},
    {{6, 7, 7}, {{{"EMFType_WAVADM", 0b110, 0b100}, {"EM_WAVADM", 0b111, 0b011}}}},
    {{none, 8, 8}, {{{"EMFType_M4A", 0b110, 0b110}}}},
};
// Split like EM_FileType: the short form is picked up to 2025.6 and the prefixed one in 2025.10.
// Short forms such as Bus or Output are unique only within their own enum, so a spelling has to be
// searched in the enum that the field names.
const WireEnumValue EM_SourceTypeValues[] = {
    {{none, 0, 0}, {{{"EMSType_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"EMSType_PhysicalOut", 0b110, 0b100}, {"PhysicalOut", 0b111, 0b011}}}},
    {{1, 2, 2}, {{{"EMSType_Bus", 0b110, 0b100}, {"Bus", 0b111, 0b011}}}},
    {{2, 3, 3}, {{{"EMSType_Output", 0b110, 0b100}, {"Output", 0b111, 0b011}}}},
};
// The short prefix VE_ is picked in all three generations, although the neighbouring EM_FileType
// switches in 2025.10. The pick is set value by value and cannot be derived from the generation.
const WireEnumValue EM_VideoExportOptionsValues[] = {
    {{none, 0, 0}, {{{"EMVEOptions_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"VE_None", 0b111, 0b111}, {"EMVEOptions_None", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"VE_SameAsSource", 0b111, 0b111}, {"EMVEOptions_SameAsSource", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"VE_Transcode", 0b111, 0b111}, {"EMVEOptions_Transcode", 0b110, 0b000}}}},
};
// The exception to the shift by one: Unknown does exist in 2024.10, but as the last number. It
// goes from 2 to 0, while File goes from 0 to 1 and String from 1 to 2. Adding one to an old
// number would turn Unknown into 3, which is no value.
const WireEnumValue ESI_OutputTypeValues[] = {
    {{2, 0, 0}, {{{"ESI_Unknown", 0b111, 0b111}, {"ESIOType_Unknown", 0b110, 0b000}}}},
    {{0, 1, 1}, {{{"ESI_File", 0b111, 0b111}, {"ESIOType_File", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"ESI_String", 0b111, 0b111}, {"ESIOType_String", 0b110, 0b000}}}},
};
const WireEnumValue EventIdValues[] = {
    {{none, 0, 0}, {{{"EId_Unknown", 0b110, 0b110}}}},
    {{none, 1, 1}, {{{"EId_SessionOpened", 0b110, 0b110}}}},
    {{none, 2, 2}, {{{"EId_SessionCreated", 0b110, 0b110}}}},
    {{none, 3, 3}, {{{"EId_SessionClosed", 0b110, 0b110}}}},
};
// Mono and multiple mono are neighbours, so the wrong generation swaps them: 2 is EF_MultipleMono
// in 2024.10 and EF_Mono later.
const WireEnumValue ExportFormatValues[] = {
    {{none, 0, 0}, {{{"EFormat_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"EF_None", 0b111, 0b111}, {"EFormat_None", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"EF_Mono", 0b111, 0b111}, {"EFormat_Mono", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"EF_MultipleMono", 0b111, 0b111}, {"EFormat_MultipleMono", 0b110, 0b000}}}},
    {{3, 4, 4}, {{{"EF_Interleaved", 0b111, 0b111}, {"EFormat_Interleaved", 0b110, 0b000}}}},
};
// One real value is listed. A host answering with another number would find no row, so a lookup
// must be able to come back empty.
const WireEnumValue FadeHandlingTypeValues[] = {
    {{none, 0, 0}, {{{"FHType_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"ShowCrossfades", 0b111, 0b111}, {"FHType_ShowCrossfades", 0b110, 0b000}}}},
};
// The session file type, not that of a mix: EM_FileType is a separate enum with other numbers.
// AIFF is 2 here from 2025.6 on, but 4 there.
const WireEnumValue FileTypeValues[] = {
    {{none, 0, 0}, {{{"FType_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"FT_WAVE", 0b111, 0b111}, {"FType_WAVE", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"FT_AIFF", 0b111, 0b111}, {"FType_AIFF", 0b110, 0b000}}}},
};
// The number 1 means Audio in 2024.10 and Session later, so a request built for the wrong
// generation would ask for the other kind of import.
const WireEnumValue ImportTypeValues[] = {
    {{none, 0, 0}, {{{"IType_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"Session", 0b111, 0b111}, {"IType_Session", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"Audio", 0b111, 0b111}, {"IType_Audio", 0b110, 0b000}}}},
};
// From 2025.6 the longer spellings begin with the full enum name, IOSettings_, whereas other enums
// use a shortened one. The prefix follows no single rule and has to be read from the row.
const WireEnumValue IOSettingsValues[] = {
    {{none, 0, 0}, {{{"IOSettings_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"IO_None", 0b111, 0b111}, {"IOSettings_None", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"IO_Last", 0b111, 0b111}, {"IOSettings_Last", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"IO_StereoMix", 0b111, 0b111}, {"IOSettings_StereoMix", 0b110, 0b000}}}},
    {{3, 4, 4}, {{{"IO_51FilmMix", 0b111, 0b111}, {"IOSettings_51FilmMix", 0b110, 0b000}}}},
    {{4, 5, 5}, {{{"IO_51SMPTEMix", 0b111, 0b111}, {"IOSettings_51SMPTEMix", 0b110, 0b000}}}},
    {{5, 6, 6}, {{{"IO_51DTSMix", 0b111, 0b111}, {"IOSettings_51DTSMix", 0b110, 0b000}}}},
    {{6, 7, 7}, {{{"IO_UserDefined", 0b111, 0b111}, {"IOSettings_UserDefined", 0b110, 0b000}}}},
};
// A mistake here can change what happens to existing playlists: 1 overlays the new material in
// 2024.10 but replaces what is there in the later generations.
const WireEnumValue MainPlaylistOptionsValues[] = {
    {{none, 0, 0}, {{{"MPOptions_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"ImportReplaceExistingPlaylists", 0b111, 0b111}, {"MPOptions_ImportReplaceExistingPlaylists", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"ImportOverlayNewOnExistingPlaylists", 0b111, 0b111}, {"MPOptions_ImportOverlayNewOnExistingPlaylists", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"DoNotImport", 0b111, 0b111}, {"MPOptions_DoNotImport", 0b110, 0b000}}}},
};
// This enum already has Unknown at 0 in 2024.10, so nothing shifts and the numbers are equal
// throughout. The second spelling is the only difference between generations.
const WireEnumValue MarkerLocationValues[] = {
    {{0, 0, 0}, {{{"MLC_Unknown", 0b111, 0b111}, {"MarkerLocation_Unknown", 0b110, 0b000}}}},
    {{1, 1, 1}, {{{"MLC_MainRuler", 0b111, 0b111}, {"MarkerLocation_MainRuler", 0b110, 0b000}}}},
    {{2, 2, 2}, {{{"MLC_Track", 0b111, 0b111}, {"MarkerLocation_Track", 0b110, 0b000}}}},
};
// No match option is 0 in 2024.10 and 1 later, while 1 in 2024.10 means match tracks.
const WireEnumValue MatchTrackOptionsValues[] = {
    {{none, 0, 0}, {{{"MTOptions_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"MT_None", 0b111, 0b111}, {"MTOptions_None", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"MT_MatchTracks", 0b111, 0b111}, {"MTOptions_MatchTracks", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"MT_ImportAsNewTrack", 0b111, 0b111}, {"MTOptions_ImportAsNewTrack", 0b110, 0b000}}}},
};
// Shared by the audio import and the options for importing after a bounce, so a change here
// affects both AudioData and EM_ImportOptions.
const WireEnumValue MediaDestinationValues[] = {
    {{none, 0, 0}, {{{"MDestination_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"MD_None", 0b111, 0b111}, {"MDestination_None", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"MD_MainVideoTrack", 0b111, 0b111}, {"MDestination_MainVideoTrack", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"MD_NewTrack", 0b111, 0b111}, {"MDestination_NewTrack", 0b110, 0b000}}}},
    {{3, 4, 4}, {{{"MD_ClipList", 0b111, 0b111}, {"MDestination_ClipList", 0b110, 0b000}}}},
};
// ML_Spot is 4 in 2024.10 and 5 later. It is the value for which a place in SpotLocationData makes
// sense, and 4 in the later generations would be ML_Selection instead.
const WireEnumValue MediaLocationValues[] = {
    {{none, 0, 0}, {{{"MLocation_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"ML_None", 0b111, 0b111}, {"MLocation_None", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"ML_SessionStart", 0b111, 0b111}, {"MLocation_SessionStart", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"ML_SongStart", 0b111, 0b111}, {"MLocation_SongStart", 0b110, 0b000}}}},
    {{3, 4, 4}, {{{"ML_Selection", 0b111, 0b111}, {"MLocation_Selection", 0b110, 0b000}}}},
    {{4, 5, 5}, {{{"ML_Spot", 0b111, 0b111}, {"MLocation_Spot", 0b110, 0b000}}}},
};
// Apart from Unknown, the numbers are the rates in bits per second, so 128 kbps is 128000. They
// are not consecutive and cannot be used as an index. The rate steps are uneven too, so a wanted
// rate has to be looked up and not computed.
const WireEnumValue MP3EncodingOptionsConstantBitRateValues[] = {
    {{none, 0, 0}, {{{"MP3EOCBRate_Unknown", 0b110, 0b110}}}},
    {{none, 16000, 16000}, {{{"MP3EOCBRate_16kbps", 0b110, 0b110}}}},
    {{none, 18000, 18000}, {{{"MP3EOCBRate_18kbps", 0b110, 0b110}}}},
    {{none, 20000, 20000}, {{{"MP3EOCBRate_20kbps", 0b110, 0b110}}}},
    {{none, 24000, 24000}, {{{"MP3EOCBRate_24kbps", 0b110, 0b110}}}},
    {{none, 32000, 32000}, {{{"MP3EOCBRate_32kbps", 0b110, 0b110}}}},
    {{none, 40000, 40000}, {{{"MP3EOCBRate_40kbps", 0b110, 0b110}}}},
    {{none, 48000, 48000}, {{{"MP3EOCBRate_48kbps", 0b110, 0b110}}}},
    {{none, 56000, 56000}, {{{"MP3EOCBRate_56kbps", 0b110, 0b110}}}},
    {{none, 64000, 64000}, {{{"MP3EOCBRate_64kbps", 0b110, 0b110}}}},
    {{none, 80000, 80000}, {{{"MP3EOCBRate_80kbps", 0b110, 0b110}}}},
    {{none, 96000, 96000}, {{{"MP3EOCBRate_96kbps", 0b110, 0b110}}}},
    {{none, 112000, 112000}, {{{"MP3EOCBRate_112kbps", 0b110, 0b110}}}},
    {{none, 128000, 128000}, {{{"MP3EOCBRate_128kbps", 0b110, 0b110}}}},
    {{none, 160000, 160000}, {{{"MP3EOCBRate_160kbps", 0b110, 0b110}}}},
    {{none, 192000, 192000}, {{{"MP3EOCBRate_192kbps", 0b110, 0b110}}}},
    {{none, 224000, 224000}, {{{"MP3EOCBRate_224kbps", 0b110, 0b110}}}},
    {{none, 256000, 256000}, {{{"MP3EOCBRate_256kbps", 0b110, 0b110}}}},
    {{none, 320000, 320000}, {{{"MP3EOCBRate_320kbps", 0b110, 0b110}}}},
};
// Two levels and Unknown, with nothing between Low and Highest. The enum is missing from 2024.10,
// as are the MP3 options that use it.
const WireEnumValue MP3EncodingOptionsQualityValues[] = {
    {{none, 0, 0}, {{{"MP3EOQuality_Unknown", 0b110, 0b110}}}},
    {{none, 1, 1}, {{{"MP3EOQuality_Low", 0b110, 0b110}}}},
    {{none, 2, 2}, {{{"MP3EOQuality_Highest", 0b110, 0b110}}}},
};
// The rates are their own numbers in every generation and need no translation, but SR_None does
// shift, from 0 to 1. Treating the whole enum as fixed would go wrong for that one row. A rate
// that is not listed has no value.
const WireEnumValue SampleRateValues[] = {
    {{none, 0, 0}, {{{"SRate_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"SR_None", 0b111, 0b111}, {"SRate_None", 0b110, 0b000}}}},
    {{44100, 44100, 44100}, {{{"SR_44100", 0b111, 0b111}, {"SRate_44100", 0b110, 0b000}}}},
    {{48000, 48000, 48000}, {{{"SR_48000", 0b111, 0b111}, {"SRate_48000", 0b110, 0b000}}}},
    {{88200, 88200, 88200}, {{{"SR_88200", 0b111, 0b111}, {"SRate_88200", 0b110, 0b000}}}},
    {{96000, 96000, 96000}, {{{"SR_96000", 0b111, 0b111}, {"SRate_96000", 0b110, 0b000}}}},
    {{176400, 176400, 176400}, {{{"SR_176400", 0b111, 0b111}, {"SRate_176400", 0b110, 0b000}}}},
    {{192000, 192000, 192000}, {{{"SR_192000", 0b111, 0b111}, {"SRate_192000", 0b110, 0b000}}}},
};
// Unknown has number 0 in each generation, so nothing is renumbered. Keep it that way: Add is 2
// and Subtract 3 everywhere, and a shift would turn one into the other.
const WireEnumValue SelectionModeValues[] = {
    {{0, 0, 0}, {{{"SM_Unknown", 0b111, 0b111}, {"SMode_Unknown", 0b110, 0b000}}}},
    {{1, 1, 1}, {{{"SM_Replace", 0b111, 0b111}, {"SMode_Replace", 0b110, 0b000}}}},
    {{2, 2, 2}, {{{"SM_Add", 0b111, 0b111}, {"SMode_Add", 0b110, 0b000}}}},
    {{3, 3, 3}, {{{"SM_Subtract", 0b111, 0b111}, {"SMode_Subtract", 0b110, 0b000}}}},
};
// Drop and non-drop rates are separate neighbouring values, so a shift by one is easy to miss: 4
// is STCR_Fps2997Drop in 2024.10 and STCR_Fps2997 later. Spellings leave out the decimal point, so
// Fps23976 stands for 23.976. The numbers are positions in this list, not rates.
const WireEnumValue SessionTimeCodeRateValues[] = {
    {{none, 0, 0}, {{{"STCRate_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"STCR_Fps23976", 0b111, 0b111}, {"STCRate_Fps23976", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"STCR_Fps24", 0b111, 0b111}, {"STCRate_Fps24", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"STCR_Fps25", 0b111, 0b111}, {"STCRate_Fps25", 0b110, 0b000}}}},
    {{3, 4, 4}, {{{"STCR_Fps2997", 0b111, 0b111}, {"STCRate_Fps2997", 0b110, 0b000}}}},
    {{4, 5, 5}, {{{"STCR_Fps2997Drop", 0b111, 0b111}, {"SSTCRate_Fps2997Drop", 0b110, 0b000}}}},
    {{5, 6, 6}, {{{"STCR_Fps30", 0b111, 0b111}, {"STCRate_Fps30", 0b110, 0b000}}}},
    {{6, 7, 7}, {{{"STCR_Fps30Drop", 0b111, 0b111}, {"STCRate_Fps30Drop", 0b110, 0b000}}}},
    {{7, 8, 8}, {{{"STCR_Fps47952", 0b111, 0b111}, {"STCRate_Fps47952", 0b110, 0b000}}}},
    {{8, 9, 9}, {{{"STCR_Fps48", 0b111, 0b111}, {"STCRate_Fps48", 0b110, 0b000}}}},
    {{9, 10, 10}, {{{"STCR_Fps50", 0b111, 0b111}, {"STCRate_Fps50", 0b110, 0b000}}}},
    {{10, 11, 11}, {{{"STCR_Fps5994", 0b111, 0b111}, {"STCRate_Fps5994", 0b110, 0b000}}}},
    {{11, 12, 12}, {{{"STCR_Fps5994Drop", 0b111, 0b111}, {"STCRate_Fps5994Drop", 0b110, 0b000}}}},
    {{12, 13, 13}, {{{"STCR_Fps60", 0b111, 0b111}, {"STCRate_Fps60", 0b110, 0b000}}}},
    {{13, 14, 14}, {{{"STCR_Fps60Drop", 0b111, 0b111}, {"STCRate_Fps60Drop", 0b110, 0b000}}}},
    {{14, 15, 15}, {{{"STCR_Fps100", 0b111, 0b111}, {"STCRate_Fps100", 0b110, 0b000}}}},
    {{15, 16, 16}, {{{"STCR_Fps11988", 0b111, 0b111}, {"STCRate_Fps11988", 0b110, 0b000}}}},
    {{16, 17, 17}, {{{"STCR_Fps11988Drop", 0b111, 0b111}, {"STCRate_Fps11988Drop", 0b110, 0b000}}}},
    {{17, 18, 18}, {{{"STCR_Fps120", 0b111, 0b111}, {"STCRate_Fps120", 0b110, 0b000}}}},
    {{18, 19, 19}, {{{"STCR_Fps120Drop", 0b111, 0b111}, {"STCRate_Fps120Drop", 0b110, 0b000}}}},
};
// The spellings Start, SyncPoint and End carry no prefix in any generation as picked, so they are
// recognisable only together with the enum's name. Number 1 is SyncPoint in 2024.10 and Start
// later.
const WireEnumValue SpotLocationTypeValues[] = {
    {{none, 0, 0}, {{{"SLType_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"Start", 0b111, 0b111}, {"SLType_Start", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"SyncPoint", 0b111, 0b111}, {"SLType_SyncPoint", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"End", 0b111, 0b111}, {"SLType_End", 0b110, 0b000}}}},
};
// Number 1 is UTF8 in 2024.10 and TextEdit from 2025.6 on, so a wrong generation yields an export
// in the other encoding without an error.
const WireEnumValue TextAsFileFormatValues[] = {
    {{none, 0, 0}, {{{"TFFormat_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"TextEdit", 0b111, 0b111}, {"TFFormat_TextEdit", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"UTF8", 0b111, 0b111}, {"TFFormat_UTF8", 0b110, 0b000}}}},
};
// MapStartTimeCodeTo is the value that goes with timecode_mapping_start_time in SessionData; the
// other two keep the time codes as they were, absolutely or relatively.
const WireEnumValue TimeCodeMappingOptionsValues[] = {
    {{none, 0, 0}, {{{"TCMOptions_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"MaintainAbsoluteTimeCodeValues", 0b111, 0b111}, {"TCMOptions_MaintainAbsoluteTimeCodeValues", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"MaintainRelativeTimeCodeValues", 0b111, 0b111}, {"TCMOptions_MaintainRelativeTimeCodeValues", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"MapStartTimeCodeTo", 0b111, 0b111}, {"TCMOptions_MapStartTimeCodeTo", 0b110, 0b000}}}},
};
// Covers the same units as TrackOffsetOptions and a few more, in another order: TimeCode is 5 here
// and 3 there in the later generations. Convert between the two by meaning, not by number. In
// 2024.10 this enum does not exist and TrackOffsetOptions has to do.
const WireEnumValue TimelineLocationTypeValues[] = {
    {{none, 0, 0}, {{{"TLType_Unknown", 0b110, 0b110}}}},
    {{none, 1, 1}, {{{"TLType_Samples", 0b110, 0b110}}}},
    {{none, 2, 2}, {{{"TLType_Ticks", 0b110, 0b110}}}},
    {{none, 3, 3}, {{{"TLType_Frames", 0b110, 0b110}}}},
    {{none, 4, 4}, {{{"TLType_MinSecs", 0b110, 0b110}}}},
    {{none, 5, 5}, {{{"TLType_TimeCode", 0b110, 0b110}}}},
    {{none, 6, 6}, {{{"TLType_BarsBeats", 0b110, 0b110}}}},
    {{none, 7, 7}, {{{"TLType_FeetFrames", 0b110, 0b110}}}},
    {{none, 8, 8}, {{{"TLType_Seconds", 0b110, 0b110}}}},
};
// Tells a marker from a stored selection. Because 1 is TP_Selection in 2024.10 and TP_Marker
// later, a wrong generation turns one kind of memory location into the other.
const WireEnumValue TimePropertiesValues[] = {
    {{none, 0, 0}, {{{"TProperties_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"TP_Marker", 0b111, 0b111}, {"TProperties_Marker", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"TP_Selection", 0b111, 0b111}, {"TProperties_Selection", 0b110, 0b000}}}},
};
// The picked spelling of the first real value is the bare word None, which is a value of this enum
// and has nothing to do with the absent marker above. The last value combines explicit and
// implicit, so a test for explicit has to accept both SetExplicitly and
// SetExplicitlyAndImplicitly.
const WireEnumValue TrackAttributeStateValues[] = {
    {{none, 0, 0}, {{{"TAState_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"None", 0b111, 0b111}, {"TAState_None", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"SetExplicitly", 0b111, 0b111}, {"TAState_SetExplicitly", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"SetImplicitly", 0b111, 0b111}, {"TAState_SetImplicitly", 0b110, 0b000}}}},
    {{3, 4, 4}, {{{"SetExplicitlyAndImplicitly", 0b111, 0b111}, {"TAState_SetExplicitlyAndImplicitly", 0b110, 0b000}}}},
};
// The numbers have gaps: LCR is 3 and Quad 5, 7_1 is 15 and None is 35. They cannot be used as an
// index or counted through, but they are the same in each generation. A host may use numbers
// between them that no row covers.
const WireEnumValue TrackFormatValues[] = {
    {{0, 0, 0}, {{{"TF_Unknown", 0b111, 0b111}, {"TFormat_Unknown", 0b110, 0b000}}}},
    {{1, 1, 1}, {{{"TF_Mono", 0b111, 0b111}, {"TFormat_Mono", 0b110, 0b000}}}},
    {{2, 2, 2}, {{{"TF_Stereo", 0b111, 0b111}, {"TFormat_Stereo", 0b110, 0b000}}}},
    {{3, 3, 3}, {{{"TF_LCR", 0b111, 0b111}, {"TFormat_LCR", 0b110, 0b000}}}},
    {{5, 5, 5}, {{{"TF_Quad", 0b111, 0b111}, {"TFormat_Quad", 0b110, 0b000}}}},
    {{6, 6, 6}, {{{"TF_5_0", 0b111, 0b111}, {"TFormat_5_0", 0b110, 0b000}}}},
    {{7, 7, 7}, {{{"TF_5_1", 0b111, 0b111}, {"TFormat_5_1", 0b110, 0b000}}}},
    {{13, 13, 13}, {{{"TF_6_1", 0b111, 0b111}, {"TFormat_6_1", 0b110, 0b000}}}},
    {{15, 15, 15}, {{{"TF_7_1", 0b111, 0b111}, {"TFormat_7_1", 0b110, 0b000}}}},
    {{35, 35, 35}, {{{"TF_None", 0b111, 0b111}, {"TFormat_None", 0b110, 0b000}}}},
};
// One spelling and one number for all three generations, so this enum needs no second name per
// row. Before and After need a track to refer to, which is what insertion_point_track_name in the
// request is for.
const WireEnumValue TrackInsertionPointValues[] = {
    {{0, 0, 0}, {{{"TIPoint_Unknown", 0b111, 0b111}}}},
    {{1, 1, 1}, {{{"TIPoint_Before", 0b111, 0b111}}}},
    {{2, 2, 2}, {{{"TIPoint_After", 0b111, 0b111}}}},
    {{3, 3, 3}, {{{"TIPoint_First", 0b111, 0b111}}}},
    {{4, 4, 4}, {{{"TIPoint_Last", 0b111, 0b111}}}},
};
// A frequent trap, as 1 is Selected in 2024.10 but All from 2025.6 on. A filter sent with the
// wrong generation still succeeds and returns a different set of tracks.
const WireEnumValue TrackListFilterValues[] = {
    {{none, 0, 0}, {{{"TLFilter_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"All", 0b111, 0b111}, {"TLFilter_All", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"Selected", 0b111, 0b111}, {"TLFilter_Selected", 0b110, 0b000}}}},
};
// Only the choice of all tracks is listed, numbered 0 and then 1, so this schema cannot spell an
// export limited to some tracks.
const WireEnumValue TrackListTypeValues[] = {
    {{none, 0, 0}, {{{"TListType_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"AllTracks", 0b111, 0b111}, {"TListType_AllTracks", 0b110, 0b000}}}},
};
// Holds units of time, in spite of its name, and serves GetTimelineSelection and SpotLocationData
// as well as the text export. TimeCode is 2 in 2024.10 and 3 later, where 2 would mean MinSecs.
const WireEnumValue TrackOffsetOptionsValues[] = {
    {{none, 0, 0}, {{{"TOOptions_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"BarsBeats", 0b111, 0b111}, {"TOOptions_BarsBeats", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"MinSecs", 0b111, 0b111}, {"TOOptions_MinSecs", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"TimeCode", 0b111, 0b111}, {"TOOptions_TimeCode", 0b110, 0b000}}}},
    {{3, 4, 4}, {{{"FeetFrames", 0b111, 0b111}, {"TOOptions_FeetFrames", 0b110, 0b000}}}},
    {{4, 5, 5}, {{{"Samples", 0b111, 0b111}, {"TOOptions_Samples", 0b110, 0b000}}}},
};
// Numbers agree in all three generations, and Unknown is a proper 0 from 2024.10 on. Samples and
// Ticks therefore pass between generations unchanged.
const WireEnumValue TrackTimebaseValues[] = {
    {{0, 0, 0}, {{{"TTB_Unknown", 0b111, 0b111}, {"TTimebase_Unknown", 0b110, 0b000}}}},
    {{1, 1, 1}, {{{"TTB_Samples", 0b111, 0b111}, {"TTimebase_Samples", 0b110, 0b000}}}},
    {{2, 2, 2}, {{{"TTB_Ticks", 0b111, 0b111}, {"TTimebase_Ticks", 0b110, 0b000}}}},
};
// The one enum with three spellings per value. The audio track is always number 2, but is picked
// as TT_Audio in 2024.10 and AudioTrack from 2025.6 on, while TType_Audio is known to the later
// two and picked by none. Note that the forms differ by more than a prefix: AudioTrack against
// Audio, VideoTrack against Video.
const WireEnumValue TrackTypeValues[] = {
    {{0, 0, 0}, {{{"Unknown", 0b111, 0b110}, {"TT_Unknown", 0b111, 0b001}, {"TType_Unknown", 0b110, 0b000}}}},
    {{1, 1, 1}, {{{"Midi", 0b111, 0b110}, {"TT_Midi", 0b111, 0b001}, {"TType_Midi", 0b110, 0b000}}}},
    {{2, 2, 2}, {{{"AudioTrack", 0b111, 0b110}, {"TT_Audio", 0b111, 0b001}, {"TType_Audio", 0b110, 0b000}}}},
    {{3, 3, 3}, {{{"Aux", 0b111, 0b110}, {"TT_Aux", 0b111, 0b001}, {"TType_Aux", 0b110, 0b000}}}},
    {{4, 4, 4}, {{{"VideoTrack", 0b111, 0b110}, {"TT_Video", 0b111, 0b001}, {"TType_Video", 0b110, 0b000}}}},
    {{5, 5, 5}, {{{"Vca", 0b111, 0b110}, {"TT_Vca", 0b111, 0b001}, {"TType_Vca", 0b110, 0b000}}}},
    {{6, 6, 6}, {{{"Tempo", 0b111, 0b110}, {"TT_Tempo", 0b111, 0b001}, {"TType_Tempo", 0b110, 0b000}}}},
    {{7, 7, 7}, {{{"Markers", 0b111, 0b110}, {"TT_Markers", 0b111, 0b001}, {"TType_Markers", 0b110, 0b000}}}},
    {{8, 8, 8}, {{{"Meter", 0b111, 0b110}, {"TT_Meter", 0b111, 0b001}, {"TType_Meter", 0b110, 0b000}}}},
    {{9, 9, 9}, {{{"KeySignature", 0b111, 0b110}, {"TT_KeySignature", 0b111, 0b001}, {"TType_KeySignature", 0b110, 0b000}}}},
    {{10, 10, 10}, {{{"ChordSymbols", 0b111, 0b110}, {"TT_ChordSymbols", 0b111, 0b001}, {"TType_ChordSymbols", 0b110, 0b000}}}},
    {{11, 11, 11}, {{{"Instrument", 0b111, 0b110}, {"TT_Instrument", 0b111, 0b001}, {"TType_Instrument", 0b110, 0b000}}}},
    {{12, 12, 12}, {{{"Master", 0b111, 0b110}, {"TT_Master", 0b111, 0b001}, {"TType_Master", 0b110, 0b000}}}},
    {{13, 13, 13}, {{{"Heat", 0b111, 0b110}, {"TT_Heat", 0b111, 0b001}, {"TType_Heat", 0b110, 0b000}}}},
    {{14, 14, 14}, {{{"BasicFolder", 0b111, 0b110}, {"TT_BasicFolder", 0b111, 0b001}, {"TType_BasicFolder", 0b110, 0b000}}}},
    {{15, 15, 15}, {{{"RoutingFolder", 0b111, 0b110}, {"TT_RoutingFolder", 0b111, 0b001}, {"TType_RoutingFolder", 0b110, 0b000}}}},
    {{16, 16, 16}, {{{"CompLane", 0b111, 0b110}, {"TT_CompLane", 0b111, 0b001}, {"TType_CompLane", 0b110, 0b000}}}},
};
// Recording is 2 in 2024.10 and 3 later, where 2 means stopped. Misreading the generation could
// make a running recording look stopped, so compare through this table.
const WireEnumValue TransportStateValues[] = {
    {{none, 0, 0}, {{{"TState_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"TS_TransportPlaying", 0b111, 0b111}, {"TState_TransportPlaying", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"TS_TransportStopped", 0b111, 0b111}, {"TState_TransportStopped", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"TS_TransportRecording", 0b111, 0b111}, {"TState_TransportRecording", 0b110, 0b000}}}},
    {{3, 4, 4}, {{{"TS_TransportPlayingHalfSpeed", 0b111, 0b111}, {"TState_TransportPlayingHalfSpeed", 0b110, 0b000}}}},
};
const WireEnumValue TripleBoolValues[] = {
    {{none, 0, 0}, {{{"TBool_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"TB_None", 0b111, 0b111}, {"TBool_None", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"TB_False", 0b111, 0b111}, {"TBool_False", 0b110, 0b000}}}},
    {{2, 3, 3}, {{{"TB_True", 0b111, 0b111}, {"TBool_True", 0b110, 0b000}}}},
};
// The video counterpart of AudioMediaOptions, with fewer choices: link is 0 or 1 and copy 1 or 2,
// with no consolidate or convert.
const WireEnumValue VideoMediaOptionsValues[] = {
    {{none, 0, 0}, {{{"VMOptions_Unknown", 0b110, 0b110}}}},
    {{0, 1, 1}, {{{"LinkToSourceVideo", 0b111, 0b111}, {"VMOptions_LinkToSourceVideo", 0b110, 0b000}}}},
    {{1, 2, 2}, {{{"CopyFromSourceVideo", 0b111, 0b111}, {"VMOptions_CopyFromSourceVideo", 0b110, 0b000}}}},
};
// Values known to several generations keep one number, so errors can be compared by number across
// them. Zero is a real error, OS_WritePermissions, and cannot stand for success. The numbers run
// in blocks with large gaps, so look them up and do not index. The later additions have no number
// in 2024.10; the global renderer error, 141, exists in 2025.10 alone. Code that branches on 137
// or 138 therefore needs another way to notice a timeout or a busy host in 2024.10.
const WireEnumValue CommandErrorTypeValues[] = {
    {{0, 0, 0}, {{{"OS_WritePermissions", 0b111, 0b111}, {"CEType_OS_WritePermissions", 0b110, 0b000}}}},
    {{1, 1, 1}, {{{"OS_ErrorCode", 0b111, 0b111}, {"CEType_OS_ErrorCode", 0b110, 0b000}}}},
    {{2, 2, 2}, {{{"OS_NoLocationFound", 0b111, 0b111}, {"CEType_OS_NoLocationFound", 0b110, 0b000}}}},
    {{3, 3, 3}, {{{"OS_NoSessionFound", 0b111, 0b111}, {"CEType_OS_NoSessionFound", 0b110, 0b000}}}},
    {{4, 4, 4}, {{{"OS_FilePathLocation", 0b111, 0b111}}}},
    {{5, 5, 5}, {{{"OS_ReadError", 0b111, 0b111}, {"CEType_OS_ReadError", 0b110, 0b000}}}},
    {{6, 6, 6}, {{{"OS_DiskSpace", 0b111, 0b111}, {"CEType_OS_DiskSpace", 0b110, 0b000}}}},
    {{7, 7, 7}, {{{"OS_DuplicateName", 0b111, 0b111}, {"CEType_OS_DuplicateName", 0b110, 0b000}}}},
    {{8, 8, 8}, {{{"OS_IllegalCharacters", 0b111, 0b111}, {"CEType_OS_IllegalCharacters", 0b110, 0b000}}}},
    {{9, 9, 9}, {{{"OS_CharactersLimit", 0b111, 0b111}, {"CEType_OS_CharactersLimit", 0b110, 0b000}}}},
    {{10, 10, 10}, {{{"OS_ProToolsIsNotAvailable", 0b111, 0b111}, {"CEType_OS_ProToolsIsNotAvailable", 0b110, 0b000}}}},
    {{11, 11, 11}, {{{"OS_NoFilePathFound", 0b111, 0b111}, {"CEType_OS_NoFilePathFound", 0b110, 0b000}}}},
    {{100, 100, 100}, {{{"PT_UnknownError", 0b111, 0b111}, {"CEType_PT_UnknownError", 0b110, 0b000}}}},
    {{101, 101, 101}, {{{"PT_NoTemplateGroup", 0b111, 0b111}, {"CEType_PT_NoTemplateGroup", 0b110, 0b000}}}},
    {{102, 102, 102}, {{{"PT_NoTemplate", 0b111, 0b111}, {"CEType_PT_NoTemplate", 0b110, 0b000}}}},
    {{103, 103, 103}, {{{"PT_SampleRateMismatch", 0b111, 0b111}, {"CEType_PT_SampleRateMismatch", 0b110, 0b000}}}},
    {{104, 104, 104}, {{{"PT_NoVideoTrackFound", 0b111, 0b111}, {"CEType_PT_NoVideoTrackFound", 0b110, 0b000}}}},
    {{105, 105, 105}, {{{"PT_NoTracksFound", 0b111, 0b111}, {"CEType_PT_NoTracksFound", 0b110, 0b000}}}},
    {{106, 106, 106}, {{{"PT_NoOpenedSession", 0b111, 0b111}, {"CEType_PT_NoOpenedSession", 0b110, 0b000}}}},
    {{107, 107, 107}, {{{"PT_NoTrackFound", 0b111, 0b111}, {"CEType_PT_NoTrackFound", 0b110, 0b000}}}},
    {{108, 108, 108}, {{{"PT_NoClipsFound", 0b111, 0b111}, {"CEType_PT_NoClipsFound", 0b110, 0b000}}}},
    {{109, 109, 109}, {{{"PT_NoSelection", 0b111, 0b111}, {"CEType_PT_NoSelection", 0b110, 0b000}}}},
    {{110, 110, 110}, {{{"PT_RecordDrive", 0b111, 0b111}, {"CEType_PT_RecordDrive", 0b110, 0b000}}}},
    {{111, 111, 111}, {{{"PT_NoPresetFound", 0b111, 0b111}, {"CEType_PT_NoPresetFound", 0b110, 0b000}}}},
    {{112, 112, 112}, {{{"PT_FileTypeMXF", 0b111, 0b111}, {"CEType_PT_FileTypeMXF", 0b110, 0b000}}}},
    {{113, 113, 113}, {{{"PT_CopyOptionCopy", 0b111, 0b111}, {"CEType_PT_CopyOptionCopy", 0b110, 0b000}}}},
    {{114, 114, 114}, {{{"PT_CopyOptionLink", 0b111, 0b111}, {"CEType_PT_CopyOptionLink", 0b110, 0b000}}}},
    {{115, 115, 115}, {{{"PT_QuantizeEdits", 0b111, 0b111}, {"CEType_PT_QuantizeEdits", 0b110, 0b000}}}},
    {{116, 116, 116}, {{{"PT_ExportAsMultichannel", 0b111, 0b111}, {"CEType_PT_ExportAsMultichannel", 0b110, 0b000}}}},
    {{117, 117, 117}, {{{"PT_IllegalCharactersComments", 0b111, 0b111}, {"CEType_PT_IllegalCharactersComments", 0b110, 0b000}}}},
    {{118, 118, 118}, {{{"PT_IllegalCharactersSequenceName", 0b111, 0b111}, {"CEType_PT_IllegalCharactersSequenceName", 0b110, 0b000}}}},
    {{119, 119, 119}, {{{"PT_MaxCharactersComments", 0b111, 0b111}, {"CEType_PT_MaxCharactersComments", 0b110, 0b000}}}},
    {{120, 120, 120}, {{{"PT_MaxCharactersSequenceName", 0b111, 0b111}, {"CEType_PT_MaxCharactersSequenceName", 0b110, 0b000}}}},
    {{121, 121, 121}, {{{"PT_NoSequenceName", 0b111, 0b111}, {"CEType_PT_NoSequenceName", 0b110, 0b000}}}},
    {{122, 122, 122}, {{{"PT_InvalidTask", 0b111, 0b111}, {"CEType_PT_InvalidTask", 0b110, 0b000}}}},
    {{123, 123, 123}, {{{"PT_FileNotFound", 0b111, 0b111}, {"CEType_PT_FileNotFound", 0b110, 0b000}}}},
    {{124, 124, 124}, {{{"PT_InvalidSelection", 0b111, 0b111}, {"CEType_PT_InvalidSelection", 0b110, 0b000}}}},
    {{125, 125, 125}, {{{"PT_ReadOnlySession", 0b111, 0b111}, {"CEType_PT_ReadOnlySession", 0b110, 0b000}}}},
    {{126, 126, 126}, {{{"PT_InvalidParameter", 0b111, 0b111}, {"CEType_PT_InvalidParameter", 0b110, 0b000}}}},
    {{127, 127, 127}, {{{"PT_Forbidden", 0b111, 0b111}, {"CEType_PT_Forbidden", 0b110, 0b000}}}},
    {{128, 128, 128}, {{{"PT_NoTimelineFound", 0b111, 0b111}, {"CEType_PT_NoTimelineFound", 0b110, 0b000}}}},
    {{129, 129, 129}, {{{"PT_ArgumentOutOfRange", 0b111, 0b111}, {"CEType_PT_ArgumentOutOfRange", 0b110, 0b000}}}},
    {{130, 130, 130}, {{{"PT_ForbiddenTrackType", 0b111, 0b111}, {"CEType_PT_ForbiddenTrackType", 0b110, 0b000}}}},
    {{131, 131, 131}, {{{"PT_NoVideoEngineFound", 0b111, 0b111}, {"CEType_PT_NoVideoEngineFound", 0b110, 0b000}}}},
    {{132, 132, 132}, {{{"PT_NoDspHardwareFound", 0b111, 0b111}, {"CEType_PT_NoDspHardwareFound", 0b110, 0b000}}}},
    {{133, 133, 133}, {{{"PT_UnsupportedCommand", 0b111, 0b111}, {"CEType_PT_UnsupportedCommand", 0b110, 0b000}}}},
    {{134, 134, 134}, {{{"PT_HostNotReady", 0b111, 0b111}, {"CEType_PT_HostNotReady", 0b110, 0b000}}}},
    {{135, 135, 135}, {{{"PT_CannotBeDone", 0b111, 0b111}, {"CEType_PT_CannotBeDone", 0b110, 0b000}}}},
    {{136, 136, 136}, {{{"PT_ResponseLengthExceeded", 0b111, 0b111}, {"CEType_PT_ResponseLengthExceeded", 0b110, 0b000}}}},
    {{none, 137, 137}, {{{"PT_CommandTimeout", 0b110, 0b110}, {"CEType_PT_CommandTimeout", 0b110, 0b000}}}},
    {{none, 138, 138}, {{{"PT_HostIsBusy", 0b110, 0b110}, {"CEType_PT_HostIsBusy", 0b110, 0b000}}}},
    {{none, 139, 139}, {{{"CEType_PT_DeprecatedParameter", 0b110, 0b110}}}},
    {{none, 140, 140}, {{{"CEType_PT_DeprecatedParameterValue", 0b110, 0b110}}}},
    {{none, none, 141}, {{{"CEType_PT_GlobalRendererRequired", 0b100, 0b100}}}},
    {{200, 200, 200}, {{{"PT_Info", 0b111, 0b111}, {"CEType_PT_Info", 0b110, 0b000}}}},
    {{401, 401, 401}, {{{"SDK_VersionMismatch", 0b111, 0b111}, {"CEType_SDK_VersionMismatch", 0b110, 0b000}}}},
    {{402, 402, 402}, {{{"SDK_NotImplemented", 0b111, 0b111}, {"CEType_SDK_NotImplemented", 0b110, 0b000}}}},
    {{none, 403, 403}, {{{"SDK_SessionIdParseError", 0b110, 0b110}, {"CEType_SDK_SessionIdParseError", 0b110, 0b000}}}},
    {{none, 501, 501}, {{{"SDK_GrpcGeneric", 0b110, 0b110}, {"CEType_SDK_GrpcGeneric", 0b110, 0b000}}}},
};

// Binds the enum names used by field rows to their value tables, again by exact string. An enum
// with empty braces is still registered, so a field that refers to it can be resolved, but no
// spelling can be turned into a number or back. A new enum needs its array above and a row here.
const WireEnum enumTable[] = {
    {"AudioMediaOptions", AudioMediaOptionsValues},
    {"AudioOperations", AudioOperationsValues},
    {"BasicTimeType", BasicTimeTypeValues},
    {"BitDepth", BitDepthValues},
    {"ColorPaletteTarget", ColorPaletteTargetValues},
    {"CompressionType", CompressionTypeValues},
    {"DP_ValueTypes", DP_ValueTypesValues},
    {"EM_DeliveryFormat", EM_DeliveryFormatValues},
    {"EM_FileDestination", EM_FileDestinationValues},
    {"EM_FileType", EM_FileTypeValues},
    {"EM_SourceType", EM_SourceTypeValues},
    {"EM_VideoExportOptions", EM_VideoExportOptionsValues},
    {"ESI_OutputType", ESI_OutputTypeValues},
    {"EventId", EventIdValues},
    {"ExportFormat", ExportFormatValues},
    {"FadeHandlingType", FadeHandlingTypeValues},
    {"FileType", FileTypeValues},
    {"ImportType", ImportTypeValues},
    {"IOSettings", IOSettingsValues},
    {"MainPlaylistOptions", MainPlaylistOptionsValues},
    {"MarkerLocation", MarkerLocationValues},
    {"MatchTrackOptions", MatchTrackOptionsValues},
    {"MediaDestination", MediaDestinationValues},
    {"MediaLocation", MediaLocationValues},
    {"MP3EncodingOptionsConstantBitRate", MP3EncodingOptionsConstantBitRateValues},
    {"MP3EncodingOptionsQuality", MP3EncodingOptionsQualityValues},
    {"SampleRate", SampleRateValues},
    {"SelectionMode", SelectionModeValues},
    {"SessionTimeCodeRate", SessionTimeCodeRateValues},
    {"SpotLocationType", SpotLocationTypeValues},
    {"TextAsFileFormat", TextAsFileFormatValues},
    {"TimeCodeMappingOptions", TimeCodeMappingOptionsValues},
    {"TimelineLocationType", TimelineLocationTypeValues},
    {"TimeProperties", TimePropertiesValues},
    {"TrackAttributeState", TrackAttributeStateValues},
    {"TrackFormat", TrackFormatValues},
    {"TrackInsertionPoint", TrackInsertionPointValues},
    {"TrackListFilter", TrackListFilterValues},
    {"TrackListType", TrackListTypeValues},
    {"TrackOffsetOptions", TrackOffsetOptionsValues},
    {"TrackTimebase", TrackTimebaseValues},
    {"TrackType", TrackTypeValues},
    {"TransportState", TransportStateValues},
    {"TripleBool", TripleBoolValues},
    {"VideoMediaOptions", VideoMediaOptionsValues},
    {"CommandErrorType", CommandErrorTypeValues},
    // Enums none of whose values are listed: numbers only.
    {"ClipType", {}},
    {"ClipInstanceLockedState", {}},
    {"SessionAudioFormat", {}},
    {"TimelineUpdateVideo", {}},
    {"FileLocationTypeFilter", {}},
    {"MemoryLocationReference", {}},
};

// Row layout: command name, its number, the generations that have it, and the request and reply
// message names. The number is the same in each generation that has the command. Zero is valid, as
// CreateSession has it, so it cannot mean not found. A nullptr says there is no body in that
// direction, as for Cut in both; CreateMemoryLocation instead names a reply message that has no
// fields. Masks should agree with those of the body's fields, as DeleteTracks does with 0b100.
const WireCommand commandTable[] = {
    {"CloseSession", 17, 0b111, "CloseSessionRequestBody", nullptr},
    {"CreateMemoryLocation", 71, 0b111, "CreateMemoryLocationRequestBody", "CreateMemoryLocationResponseBody"},
    {"CreateNewTracks", 72, 0b111, "CreateNewTracksRequestBody", "CreateNewTracksResponseBody"},
    {"CreateSession", 0, 0b111, "CreateSessionRequestBody", nullptr},
    {"Cut", 20, 0b111, nullptr, nullptr},
    {"DeleteTracks", 157, 0b100, "DeleteTracksRequestBody", "DeleteTracksResponseBody"},
    {"ExportMix", 28, 0b111, "ExportMixRequestBody", nullptr},
    {"ExportSessionInfoAsText", 30, 0b111, "ExportSessionInfoAsTextRequestBody", "ExportSessionInfoAsTextResponseBody"},
    {"GetClipList", 125, 0b110, "GetClipListRequestBody", "GetClipListResponseBody"},
    {"GetColorPalette", 156, 0b100, "GetColorPaletteRequestBody", "GetColorPaletteResponseBody"},
    {"GetFileLocation", 16, 0b111, "GetFileLocationRequestBody", "GetFileLocationResponseBody"},
    {"GetMemoryLocations", 69, 0b111, "GetMemoryLocationsRequestBody", "GetMemoryLocationsResponseBody"},
    {"GetPTSLVersion", 55, 0b111, nullptr, "GetPTSLVersionResponseBody"},
    {"GetSessionAudioFormat", 34, 0b111, nullptr, "GetSessionAudioFormatResponseBody"},
    {"GetSessionBitDepth", 36, 0b111, nullptr, "GetSessionBitDepthResponseBody"},
    {"GetSessionName", 42, 0b111, nullptr, "GetSessionNameResponseBody"},
    {"GetSessionPath", 43, 0b111, nullptr, "GetSessionPathResponseBody"},
    {"GetSessionSampleRate", 35, 0b111, nullptr, "GetSessionSampleRateResponseBody"},
    {"GetSessionTimeCodeRate", 38, 0b111, nullptr, "GetSessionTimeCodeRateResponseBody"},
    {"GetTimelineSelection", 82, 0b111, "GetTimelineSelectionRequestBody", "GetTimelineSelectionResponseBody"},
    {"GetTrackList", 3, 0b111, "GetTrackListRequestBody", "GetTrackListResponseBody"},
    {"GetTransportState", 59, 0b111, nullptr, "GetTransportStateResponseBody"},
    {"HostReadyCheck", 13, 0b111, nullptr, "HostReadyCheckResponseBody"},
    {"Import", 2, 0b111, "ImportRequestBody", "ImportResponseBody"},
    {"OpenSession", 1, 0b111, "OpenSessionRequestBody", nullptr},
    {"Paste", 22, 0b111, nullptr, nullptr},
    {"PollEvents", 135, 0b110, nullptr, "PollEventsResponseBody"},
    {"RegisterConnection", 70, 0b111, "RegisterConnectionRequestBody", "RegisterConnectionResponseBody"},
    {"RenameTargetClip", 63, 0b111, "RenameTargetClipRequestBody", nullptr},
    {"RenameTargetTrack", 8, 0b111, "RenameTargetTrackRequestBody", nullptr},
    {"SelectAllClipsOnTrack", 4, 0b111, "SelectAllClipsOnTrackRequestBody", "SelectAllClipsOnTrackResponseBody"},
    {"SelectTracksByName", 73, 0b111, "SelectTracksByNameRequestBody", "SelectTracksByNameResponseBody"},
    {"SetTimelineSelection", 81, 0b111, "SetTimelineSelectionRequestBody", nullptr},
    {"SetTrackColor", 153, 0b100, "SetTrackColorRequestBody", "SetTrackColorResponseBody"},
    {"SetTrackMuteState", 85, 0b111, "SetTrackMuteStateRequestBody", nullptr},
    {"SetTrackOpenState", 96, 0b111, "SetTrackOpenStateRequestBody", nullptr},
    {"SetTrackSoloState", 86, 0b111, "SetTrackSoloStateRequestBody", nullptr},
    {"SpotClipsByID", 124, 0b110, "SpotClipsByIDRequestBody", nullptr},
    {"SubscribeToEvents", 132, 0b110, "SubscribeToEventsRequestBody", nullptr},
    {"TogglePlayState", 64, 0b111, nullptr, nullptr},
};

} // namespace

// Hands out a view of the static table without copying, with its length taken from the array. The
// view stays valid for the whole run and is read-only. It covers all generations together, so the
// caller has to filter fields by their masks.
std::span<const WireMessage> WireSchema::messages() { return messageTable; }
// The view includes the enums without listed values, so a caller that finds a name here must still
// be ready for an empty value list.
std::span<const WireEnum> WireSchema::enums() { return enumTable; }
// The starting point for following a call through the schema: find the command, check its mask,
// then look up its request and reply names in messages(), and the enums of their fields in
// enums(). Check for nullptr before looking up a body.
std::span<const WireCommand> WireSchema::commands() { return commandTable; }

} // namespace standin::wire
