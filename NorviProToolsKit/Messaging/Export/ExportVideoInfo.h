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
    std::optional<PTSLTripleBool> replace_timecode_track;
    std::optional<ExportCodecInfo> codec_info;
};

inline void encodeFields(kadro::KeyedEncoder& e, const ExportVideoInfo& v) {
    e("include_video", v.include_video);
    e.optional("export_option", v.export_option);
    e.optional("replace_timecode_track", v.replace_timecode_track);
    if (v.codec_info) e("codec_info", encodeObject(*v.codec_info));
}

} // namespace norvi::protools
