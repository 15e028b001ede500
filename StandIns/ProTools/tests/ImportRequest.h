#pragma once
// The body of a session-data import as the scripting clients send it, the options settable.
#include <nlohmann/json.hpp>

#include <string>

namespace standin::tests {

struct ImportRequest {
    std::string path = "/Sessions/Source/Source.ptx";
    std::string match = "MT_MatchTracks";
    std::string playlists = "ImportReplaceExistingPlaylists";
    std::string timecode = "MaintainRelativeTimeCodeValues";
    std::string mappedStart = "00:00:00:00";
    std::string audio = "CopyFromSourceAudio";
    bool clips = true;

    nlohmann::json body() const {
        return {{"import_type", "Session"},
                {"session_path", path},
                {"session_data",
                 {{"audio_options", audio},
                  {"audio_handle_size", 1000},
                  {"video_options", "LinkToSourceVideo"},
                  {"match_options", match},
                  {"playlist_options", playlists},
                  {"track_data_to_import",
                   {{"track_data_preset_path", ""},
                    {"clip_gain", false},
                    {"clips_and_media", clips},
                    {"volume_automation", false}}},
                  {"timecode_mapping_units", timecode},
                  {"timecode_mapping_start_time", mappedStart},
                  {"adjust_session_start_time_to_match_source", false}}}};
    }
};

} // namespace standin::tests
