#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLExportFileType.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLTripleBool.h"
#include "NorviProToolsKit/Messaging/Export/ExportAudioEncodingOptions.h"
#include "NorviProToolsKit/Messaging/Export/ExportAudioInfo.h"
#include "NorviProToolsKit/Messaging/Export/ExportDolbyAtmosInfo.h"
#include "NorviProToolsKit/Messaging/Export/ExportLocationInfo.h"
#include "NorviProToolsKit/Messaging/Export/ExportSource.h"
#include "NorviProToolsKit/Messaging/Export/ExportVideoInfo.h"
#include "NorviProToolsKit/Messaging/Export/PTSLTimelineLocation.h"

#include <optional>
#include <string>
#include <vector>

namespace norvi::protools {

// ExportMix: one mix bounce. The last three fields are sent only to hosts of 2025.6 and later.
struct BodyExportMix {
    std::string file_name;
    PTSLExportFileType file_type;
    ExportAudioInfo audio_info;
    ExportVideoInfo video_info;
    ExportLocationInfo location_info;
    PTSLTripleBool offline_bounce;
    std::vector<ExportSource> mix_source_list;
    std::optional<std::string> preset_path;
    std::optional<ExportDolbyAtmosInfo> dolby_atmos_info;
    std::optional<ExportAudioEncodingOptions> audio_encoding_options;
    std::optional<PTSLTimelineLocation> start_time;
    std::optional<PTSLTimelineLocation> end_time;

    // A copy without the encoding options and the start and end times.
    BodyExportMix omittingModernFields() const {
        auto copy = *this;
        copy.audio_encoding_options.reset();
        copy.start_time.reset();
        copy.end_time.reset();
        return copy;
    }
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyExportMix& b) {
    e("file_name", b.file_name);
    e("file_type", b.file_type);
    e("audio_info", encodeObject(b.audio_info));
    e("video_info", encodeObject(b.video_info));
    e("location_info", encodeObject(b.location_info));
    e("offline_bounce", b.offline_bounce);
    e("mix_source_list", encodeObjects(b.mix_source_list));
    e.optional("preset_path", b.preset_path);
    if (b.dolby_atmos_info) e("dolby_atmos_info", encodeObject(*b.dolby_atmos_info));
    if (b.audio_encoding_options) e("audio_encoding_options", encodeObject(*b.audio_encoding_options));
    if (b.start_time) e("start_time", encodeObject(*b.start_time));
    if (b.end_time) e("end_time", encodeObject(*b.end_time));
}

} // namespace norvi::protools
