#pragma once
#include "NorviQuillonKit/Quillon/PanelPluginBundle.h"

#include <filesystem>
#include <optional>

namespace quillon {

// Where the panel library's image lies, recorded by the exports, and the plug-in bundle around it.
// Readable from any thread.
class PanelBundleContext {
public:
    // Replaces the recorded location (never cleared).
    static void adopt(std::filesystem::path imagePath);
    static std::optional<std::filesystem::path> storedImagePath();

    // The nearest folder above the image whose name ends in ".aaxplugin" (case-sensitive); the image
    // itself is never tested, and the walk stops at "/".
    static std::optional<std::filesystem::path> pluginBundleURL(const std::filesystem::path& imagePath);
    // Computed anew at every call.
    static std::optional<PanelPluginBundle> pluginBundle();
};

} // namespace quillon
