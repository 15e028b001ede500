/*
 * Tells the host where bounced files go and, through a nested body, how to import them afterwards.
 */
#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLFileDestination.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLTripleBool.h"
#include "NorviProToolsKit/Messaging/Export/ExportImportOptions.h"

#include <optional>
#include <string>

namespace norvi::protools {

// Where bounced files go and whether they are imported afterwards.
struct ExportLocationInfo {
    PTSLFileDestination file_destination;
    // Not optional, so the key is written for sessionFolder as well as for directory.
    std::string directory;
    PTSLTripleBool import_after_bounce;
    // Independent of import_after_bounce: the key is written when this holds a value, whatever the
    // flag says.
    std::optional<ExportImportOptions> import_options;

    static constexpr std::tuple keys{
        BodyKey{"file_destination", &ExportLocationInfo::file_destination},
        BodyKey{"directory", &ExportLocationInfo::directory},
        BodyKey{"import_after_bounce", &ExportLocationInfo::import_after_bounce},
        BodyKey{"import_options", &ExportLocationInfo::import_options},
    };
};

} // namespace norvi::protools
