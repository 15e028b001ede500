#pragma once
// The two folders of the installed daemon that hold its helper programs ("ffmpeg", "ffprobe") and its
// resources (classifier models, the name-recognition knowledge base, "Secrets.plist").
#include <filesystem>
#include <string_view>

namespace kadro {

struct BundledTools {
    std::filesystem::path helpersDirectory;
    std::filesystem::path resourcesDirectory;

    bool operator==(const BundledTools&) const = default;

    // The install layout around a program in <prefix>/bin: <prefix>/libexec/kadro and <prefix>/share/kadro.
    static BundledTools beside(const std::filesystem::path& programDirectory);

    // A helper program: the bundled one when it is there and executable, else the system's in /usr/bin.
    std::filesystem::path tool(std::string_view name) const;
};

} // namespace kadro
