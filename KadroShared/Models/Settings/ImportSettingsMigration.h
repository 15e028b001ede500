#pragma once
// Converts the first version's flat settings object (a settings file or a preset) into ImportSettings.
// Never fails: anything unreadable takes the current default.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Settings/ImportSettings.h"

#include <string_view>

namespace kadro {

class ImportSettingsMigration {
public:
    ImportSettingsMigration() = delete;

    // The file's bytes; not a JSON object gives the default ImportSettings.
    static ImportSettings migrated(std::string_view fromV1);
    // The category settings built from the decoded top-level object alone (not from the factory rows).
    static CategorySettings categorySettings(const Json& fromV1);
};

} // namespace kadro
