/*
 * Carries the Dolby Atmos part of a mix export; BodyExportMix holds it as an optional, so a bounce
 * without it sends no dolby_atmos_info at all.
 */
#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLTripleBool.h"
#include "NorviProToolsKit/Messaging/Export/PTSLPropertyContainer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace norvi::protools {

// Dolby Atmos settings of a bounce.
struct ExportDolbyAtmosInfo {
    // Has no default; {} gives on, the first enumerator.
    PTSLTripleBool add_first_frame_of_action;
    // Not optional, so an empty text is sent as such instead of dropping the key.
    std::string timecode_value;
    std::int64_t frame_rate;
    std::vector<PTSLPropertyContainer> property_list;

    static constexpr std::tuple keys{
        BodyKey{"add_first_frame_of_action", &ExportDolbyAtmosInfo::add_first_frame_of_action},
        BodyKey{"timecode_value", &ExportDolbyAtmosInfo::timecode_value},
        BodyKey{"frame_rate", &ExportDolbyAtmosInfo::frame_rate},
        BodyKey{"property_list", &ExportDolbyAtmosInfo::property_list},
    };
};

} // namespace norvi::protools
