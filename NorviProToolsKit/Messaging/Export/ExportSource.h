#pragma once
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLExportSourceType.h"

#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>

namespace norvi::protools {

// One mix source of a bounce: an output, bus, physical output or renderer by name.
struct ExportSource {
    PTSLExportSourceType source_type;
    std::string name;

    static constexpr std::tuple keys{BodyKey{"source_type", &ExportSource::source_type},
                                     BodyKey{"name", &ExportSource::name}};
};

} // namespace norvi::protools
