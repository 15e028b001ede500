/*
 * Describes a mix bounce as a tree of nested bodies, in which the audio, video, location and
 * source parts bring their own key lists. The keys tuple pairs the key names with the members, and
 * an optional member that is empty is left out of the message. Nothing here looks at the host
 * version, so for a host before 2025.6 the body to encode is the copy from omittingModernFields().
 */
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
#include "NorviProToolsKit/Messaging/Session/TimelineLocation.h"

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
    // Has no default: a body initialised with {} starts as on, the zero enumerator, not as unset.
    PTSLTripleBool offline_bounce;
    std::vector<ExportSource> mix_source_list;
    std::optional<std::string> preset_path;
    std::optional<ExportDolbyAtmosInfo> dolby_atmos_info;
    // This field and the two below are the ones omittingModernFields() clears; another field for
    // recent hosts has to be optional and reset there too.
    std::optional<ExportAudioEncodingOptions> audio_encoding_options;
    std::optional<TimelineLocation> start_time;
    std::optional<TimelineLocation> end_time;

    // A copy without the encoding options and the start and end times.
    BodyExportMix omittingModernFields() const {
        // Changes a copy, so the full body stays available for a recent host.
        auto copy = *this;
        copy.audio_encoding_options.reset();
        copy.start_time.reset();
        copy.end_time.reset();
        return copy;
    }

    // A new member also needs an entry here, or it would not reach the message.
    static constexpr std::tuple keys{
        BodyKey{"file_name", &BodyExportMix::file_name},
        BodyKey{"file_type", &BodyExportMix::file_type},
        BodyKey{"audio_info", &BodyExportMix::audio_info},
        BodyKey{"video_info", &BodyExportMix::video_info},
        BodyKey{"location_info", &BodyExportMix::location_info},
        BodyKey{"offline_bounce", &BodyExportMix::offline_bounce},
        BodyKey{"mix_source_list", &BodyExportMix::mix_source_list},
        BodyKey{"preset_path", &BodyExportMix::preset_path},
        BodyKey{"dolby_atmos_info", &BodyExportMix::dolby_atmos_info},
        BodyKey{"audio_encoding_options", &BodyExportMix::audio_encoding_options},
        BodyKey{"start_time", &BodyExportMix::start_time},
        BodyKey{"end_time", &BodyExportMix::end_time},
    };
};

} // namespace norvi::protools
