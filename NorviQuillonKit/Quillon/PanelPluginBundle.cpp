/*
 * Finds the shared library inside a plug-in folder. Opening checks only that the folder exists;
 * the property list is read afresh on each executablePath() call, and the resulting path is built
 * without checking that the library is there.
 */
#include "NorviQuillonKit/Quillon/PanelPluginBundle.h"

#include "KadroShared/Core/Coding/PropertyList.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace quillon {

std::optional<PanelPluginBundle> PanelPluginBundle::open(const std::filesystem::path& path) {
    // With an error code, a failed lookup yields none instead of an exception.
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return std::nullopt;
    return PanelPluginBundle(path);
}

std::optional<std::filesystem::path> PanelPluginBundle::executablePath() const {
    std::ifstream in(path_ / "Contents" / "Info.plist", std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    try {
        const auto info = kadro::plist::fromData(bytes);
        const auto it = info.find("CFBundleExecutable");
        if (it == info.end() || !it->is_string()) return std::nullopt;
        const auto name = it->get<std::string>();
        // A slash could lead out of Contents/Linux, so such a name counts as none.
        if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
        return path_ / "Contents" / "Linux" / (name + ".so");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace quillon
