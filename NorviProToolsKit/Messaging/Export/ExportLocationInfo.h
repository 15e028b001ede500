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
    std::string directory;
    PTSLTripleBool import_after_bounce;
    std::optional<ExportImportOptions> import_options;
};

inline void encodeFields(kadro::KeyedEncoder& e, const ExportLocationInfo& l) {
    e("file_destination", l.file_destination);
    e("directory", l.directory);
    e("import_after_bounce", l.import_after_bounce);
    if (l.import_options) e("import_options", encodeObject(*l.import_options));
}

} // namespace norvi::protools
