/*
 * Moves settings between memory and disk for the preset bar: exportLocation settles the file name,
 * exportSettings encodes and writes, read returns raw bytes that the model decodes. Failures come
 * back as optionals, a reason when writing and an empty result when reading.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsFileTransfer.h"

#include "KadroShared/Core/Managers/SettingsPresetFile.h"
#include "KadroShared/Core/Utils/AtomicFile.h"
#include "KadroShared/Core/Utils/Log.h"

#include <fstream>
#include <sstream>

namespace kadro {

std::filesystem::path SettingsFileTransfer::exportLocation(const std::filesystem::path& chosen) {
    // The comparison is exact and case-sensitive: "mix.kadro" stays, "mix.v2" becomes
    // "mix.v2.kadro" and "mix.KADRO" becomes "mix.KADRO.kadro".
    if (chosen.extension() == std::string(".") + extension) return chosen;
    std::filesystem::path out = chosen;
    out += std::string(".") + extension;
    return out;
}

std::optional<std::string> SettingsFileTransfer::exportSettings(const ImportSettings& settings,
                                                                const std::filesystem::path& location) {
    try {
        AtomicFile::write(location, SettingsPresetFile::encoded(settings));
        return std::nullopt;
    } catch (const std::filesystem::filesystem_error& error) {
        // The error code's message holds only the system's reason, without the paths that what()
        // may add, so it fits after the card's prefix.
        const std::string reason = error.code().message();
        Log::general().error(exportFailureLog + location.string() + ": " + reason);
        return reason;
    }
}

std::optional<std::string> SettingsFileTransfer::read(const std::filesystem::path& location) {
    std::error_code error;
    // The overload with an error code reports a missing or inaccessible path as false instead of
    // throwing. Folders are turned away here too.
    if (!std::filesystem::is_regular_file(location, error)) return std::nullopt;
    std::ifstream file(location, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return std::move(bytes).str();
}

} // namespace kadro
