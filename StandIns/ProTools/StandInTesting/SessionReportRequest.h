#pragma once
// The ExportSessionInfoAsText body the extension client sends for its session report, as the wire
// should carry it: clip, file and track lists with sample offsets, as UTF-8 text in the reply.
#include <nlohmann/json.hpp>

namespace standin::testing {

struct SessionReportRequest {
    // A 2024 host has no location type in this body; `markers` lists the markers too.
    static nlohmann::json body(bool modernHost, bool markers = false) {
        nlohmann::json body{{"include_file_list", true},
                            {"include_clip_list", true},
                            {"include_markers", markers},
                            {"include_plugin_list", false},
                            {"include_track_edls", true},
                            {"show_sub_frames", true},
                            {"include_user_timestamps", true},
                            {"track_list_type", "AllTracks"},
                            {"fade_handling_type", "ShowCrossfades"},
                            {"track_offset_options", "Samples"},
                            {"text_as_file_format", "UTF8"},
                            {"output_type", "ESI_String"}};
        if (modernHost) body["location_type"] = "TLType_Samples";
        return body;
    }
};

} // namespace standin::testing
