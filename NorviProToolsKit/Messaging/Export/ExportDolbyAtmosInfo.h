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
    PTSLTripleBool add_first_frame_of_action;
    std::string timecode_value;
    std::int64_t frame_rate;
    std::vector<PTSLPropertyContainer> property_list;
};

inline void encodeFields(kadro::KeyedEncoder& e, const ExportDolbyAtmosInfo& d) {
    e("add_first_frame_of_action", d.add_first_frame_of_action);
    e("timecode_value", d.timecode_value);
    e("frame_rate", d.frame_rate);
    e("property_list", encodeObjects(d.property_list));
}

} // namespace norvi::protools
