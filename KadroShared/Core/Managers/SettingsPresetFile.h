#pragma once
// The settings file a user exports and imports: {"kadroSettingsVersion": 2, "settings": ImportSettings}.
// A first-version settings file is read too, through the first-version migration.
#include "KadroShared/Models/Settings/ImportSettings.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace kadro {

class SettingsPresetFile {
public:
    SettingsPresetFile() = delete;

    static constexpr std::int64_t version = 2;

    // Indented, keys sorted.
    static std::string encoded(const ImportSettings& settings);
    // The settings the bytes hold; none when they hold none.
    static std::optional<ImportSettings> decoded(std::string_view bytes);

    // The top-level keys that mark a first-version settings file.
    static const std::set<std::string>& v1Keys();
};

} // namespace kadro
