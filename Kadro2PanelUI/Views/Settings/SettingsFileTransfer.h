#pragma once
// Writing the draft into a settings file and reading one back, for the preset bar.
#include "KadroShared/Models/Settings/ImportSettings.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kadro {

class SettingsFileTransfer {
public:
    SettingsFileTransfer() = delete;

    static constexpr const char* extension = "kadro";
    static constexpr const char* proposedName = "norvi_settings.kadro";
    static constexpr const char* exportFailureLog = "Settings: could not export to ";

    // The chosen location, with ".kadro" appended unless its extension is exactly that.
    static std::filesystem::path exportLocation(const std::filesystem::path& chosen);
    // Writes the settings file atomically; on failure logs one line and answers the reason.
    static std::optional<std::string> exportSettings(const ImportSettings& settings,
                                                     const std::filesystem::path& location);
    // The whole file; none when it cannot be read.
    static std::optional<std::string> read(const std::filesystem::path& location);
};

} // namespace kadro
