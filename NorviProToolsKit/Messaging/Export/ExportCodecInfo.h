#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Export/PTSLPropertyContainer.h"

#include <string>
#include <vector>

namespace norvi::protools {

// The video codec of a bounce and its properties.
struct ExportCodecInfo {
    std::string codec_name;
    std::vector<PTSLPropertyContainer> property_list;

    static constexpr std::tuple keys{BodyKey{"codec_name", &ExportCodecInfo::codec_name},
                                     BodyKey{"property_list", &ExportCodecInfo::property_list}};
};

} // namespace norvi::protools
