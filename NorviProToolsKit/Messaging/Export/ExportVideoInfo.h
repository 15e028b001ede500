/*
 * Holds the video choices of a bounce; include_video is required, and the three optional members
 * disappear from the message when empty.
 */
#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLTripleBool.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLVideoExportOption.h"
#include "NorviProToolsKit/Messaging/Export/ExportCodecInfo.h"

#include <optional>

namespace norvi::protools {

// What happens to video during a bounce.
struct ExportVideoInfo {
    PTSLTripleBool include_video;
    std::optional<PTSLVideoExportOption> export_option;
    // Four outcomes: empty omits the key, while on, off and unset write TB_True, TB_False and
    // TB_None.
    std::optional<PTSLTripleBool> replace_timecode_track;
    std::optional<ExportCodecInfo> codec_info;

    static constexpr std::tuple keys{
        BodyKey{"include_video", &ExportVideoInfo::include_video},
        BodyKey{"export_option", &ExportVideoInfo::export_option},
        BodyKey{"replace_timecode_track", &ExportVideoInfo::replace_timecode_track},
        BodyKey{"codec_info", &ExportVideoInfo::codec_info},
    };
};

} // namespace norvi::protools
