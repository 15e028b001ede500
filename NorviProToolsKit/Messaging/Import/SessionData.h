#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLAudioMediaOptions.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMainPlaylistOptions.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMatchTrackOptions.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLTimeCodeMappingOptions.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLVideoMediaOptions.h"
#include "NorviProToolsKit/Messaging/Import/TrackDataToImport.h"

#include <cstdint>
#include <optional>
#include <string>

namespace norvi::protools {

// What a session-data import takes from another session and how (not the application's import settings
// of the same name). All five tokens follow the one host version.
struct SessionData {
    PTSLAudioMediaOptions audio_options;
    std::int32_t audio_handle_size;
    PTSLVideoMediaOptions video_options;
    PTSLMatchTrackOptions match_options;
    PTSLMainPlaylistOptions playlist_options;
    TrackDataToImport track_data_to_import;
    PTSLTimeCodeMappingOptions timecode_mapping_units;
    std::string timecode_mapping_start_time;
    bool adjust_session_start_time_to_match_source;
    std::optional<PTSLVersion> hostVersion;
};

inline void encodeFields(kadro::KeyedEncoder& e, const SessionData& s) {
    const auto& v = s.hostVersion;
    e("audio_options", std::string(token(s.audio_options, v)));
    e("audio_handle_size", s.audio_handle_size);
    e("video_options", std::string(token(s.video_options, v)));
    e("match_options", std::string(token(s.match_options, v)));
    e("playlist_options", std::string(token(s.playlist_options, v)));
    e("track_data_to_import", encodeObject(s.track_data_to_import));
    e("timecode_mapping_units", std::string(token(s.timecode_mapping_units, v)));
    e("timecode_mapping_start_time", s.timecode_mapping_start_time);
    e("adjust_session_start_time_to_match_source", s.adjust_session_start_time_to_match_source);
}

} // namespace norvi::protools
