#pragma once
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLExportSourceType.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace norvi::protools {

// One mix source of a bounce: an output, bus, physical output or renderer by name.
struct ExportSource {
    PTSLExportSourceType source_type;
    std::string name;
};

inline void encodeFields(kadro::KeyedEncoder& e, const ExportSource& s) {
    e("source_type", s.source_type);
    e("name", s.name);
}

} // namespace norvi::protools
