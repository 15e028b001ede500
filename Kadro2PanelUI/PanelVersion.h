#pragma once
// The installed panel's version, from the Info.plist of the ".aaxplugin" bundle that holds the panel
// library's resource bundle; read once per process.
#include <filesystem>
#include <optional>
#include <string>

namespace kadro {

class PanelVersion {
public:
    static constexpr const char* unknown = "Unknown";

    struct Values {
        std::string number; // the short version string, or "Unknown"
        std::string detail; // number, then " (<build>)" when the build number differs
    };

    static const std::string& number();
    static const std::string& detail();

    // From `start` upwards to the first folder named "*.aaxplugin" (case-sensitive); its
    // "Contents/Info.plist" gives the values. None found, or no dictionary: "Unknown" for both.
    static Values read(const std::optional<std::filesystem::path>& start);
};

} // namespace kadro
