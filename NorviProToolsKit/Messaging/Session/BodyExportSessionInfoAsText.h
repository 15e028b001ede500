#pragma once
#include "NorviProToolsKit/Envelope/PTSLVersion.h"

#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <optional>
#include <string>

namespace norvi::protools {

// ExportSessionInfoAsText as a text reply with track EDLs, clip and file lists, times in minutes and
// seconds; every value is fixed from the host version at construction.
struct BodyExportSessionInfoAsText {
    explicit BodyExportSessionInfoAsText(const std::optional<PTSLVersion>& hostVersion);

    std::string output_type;
    bool include_track_edls = true;
    bool include_clip_list = true;
    bool include_file_list = true;
    bool include_markers = false;
    bool include_plugin_list = false;
    std::optional<std::string> location_type;        // modern hosts
    std::optional<std::string> track_offset_options; // older hosts
    std::string text_as_file_format;

    static constexpr std::tuple keys{
        BodyKey{"output_type", &BodyExportSessionInfoAsText::output_type},
        BodyKey{"include_track_edls", &BodyExportSessionInfoAsText::include_track_edls},
        BodyKey{"include_clip_list", &BodyExportSessionInfoAsText::include_clip_list},
        BodyKey{"include_file_list", &BodyExportSessionInfoAsText::include_file_list},
        BodyKey{"include_markers", &BodyExportSessionInfoAsText::include_markers},
        BodyKey{"include_plugin_list", &BodyExportSessionInfoAsText::include_plugin_list},
        BodyKey{"location_type", &BodyExportSessionInfoAsText::location_type},
        BodyKey{"track_offset_options", &BodyExportSessionInfoAsText::track_offset_options},
        BodyKey{"text_as_file_format", &BodyExportSessionInfoAsText::text_as_file_format},
    };
};

} // namespace norvi::protools
