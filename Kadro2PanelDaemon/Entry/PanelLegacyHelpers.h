#pragma once
// Removes helper copies that an earlier version installed under another name.
#include <filesystem>
#include <string>
#include <vector>

namespace kadro {

struct PanelLegacyHelpers {
    PanelLegacyHelpers() = delete;

    // For each name, "<name>.app" in `folder` is removed when it is a real folder (never a symbolic
    // link) whose own Info.plist names `identifier`, and it is not the running helper. Never throws.
    static void removeInstalledCopies(const std::filesystem::path& folder,
                                      const std::vector<std::string>& names, const std::string& identifier);

    // The folder of the running helper; the program's folder.
    static std::filesystem::path runningBundle();
};

} // namespace kadro
