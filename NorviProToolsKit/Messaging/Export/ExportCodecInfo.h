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
};

inline void encodeFields(kadro::KeyedEncoder& e, const ExportCodecInfo& c) {
    e("codec_name", c.codec_name);
    e("property_list", encodeObjects(c.property_list));
}

} // namespace norvi::protools
