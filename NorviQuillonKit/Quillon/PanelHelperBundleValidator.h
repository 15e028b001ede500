#pragma once
#include "NorviQuillonKit/Quillon/InstalledPanelHelperIdentity.h"
#include "NorviQuillonKit/Quillon/PanelHelperSignaturePolicy.h"
#include "NorviQuillonKit/QuillonIdentity/PanelDaemonPackaging.h"
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quillon {

// Checks that a folder is a helper bundle of ours and identifies it. A bundle is a folder ending in
// ".app" holding an "Info.plist" (CFBundleIdentifier, CFBundleVersion, CFBundleExecutable) and the
// daemon executable. Symbolic links are never followed: a linked bundle, property list or executable
// is refused.
struct PanelHelperBundleValidator {
    std::string expectedBundleIdentifier;
    std::string expectedExecutableName;
    PanelHelperSignaturePolicy signaturePolicy = PanelHelperSignaturePolicy::development();
    // Where the daemon executable lies inside a bundle; must be safe to call from any thread.
    std::function<std::filesystem::path(const std::filesystem::path&)> executableURL;

    // Identifier from the packaging, executable name and location from the paths.
    static PanelHelperBundleValidator forPaths(const PanelPaths& paths, const PanelDaemonPackaging& metadata,
                                               PanelHelperSignaturePolicy signaturePolicy);

    // Reads the file system; throws QuillonError for the first check that fails.
    InstalledPanelHelperIdentity validate(const std::filesystem::path& bundle) const;

    // 1 to 4 dot-separated pieces of ASCII digits, none empty ("1", "2025.10.0.7").
    static bool isValidBundleVersion(std::string_view version);

    // The path's file type without following a final symbolic link; not_found when it cannot be read.
    static std::filesystem::file_type linkType(const std::filesystem::path& path);
};

} // namespace quillon
