#pragma once
#include "NorviProToolsKit/Envelope/PTSLVersion.h"

#include "KadroShared/Core/Coding/Coding.h"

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
};

void encodeFields(kadro::KeyedEncoder& e, const BodyExportSessionInfoAsText& b);

} // namespace norvi::protools
