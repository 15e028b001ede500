#pragma once
// The two folders of the installed daemon that hold its helper programs ("ffmpeg", "ffprobe") and its
// resources (classifier models, the name-recognition knowledge base, "Secrets.plist").
#include <filesystem>
#include <string_view>

namespace kadro {

struct BundledTools {
    std::filesystem::path helpersDirectory;
    std::filesystem::path resourcesDirectory;
    // The program's own folder, and the source tree when the program runs from a build folder; empty
    // when not known.
    std::filesystem::path programDirectory{};
    std::filesystem::path sourceDirectory{};

    bool operator==(const BundledTools&) const = default;

    // The install layout around a program in <prefix>/bin: <prefix>/libexec/kadro and <prefix>/share/kadro;
    // for a program in a helper application folder ("<name>.app", as the panel installs the daemon),
    // that folder's Helpers and Resources.
    static BundledTools beside(const std::filesystem::path& programDirectory);

    // A helper program: the bundled one when it is there and executable, else the system's in /usr/bin.
    std::filesystem::path tool(std::string_view name) const;

    // A resource file: beside the program, in the resources folder, then (run from a build folder) in the
    // source tree's `sourceFolder`; the resources folder's path when none holds it.
    std::filesystem::path resource(std::string_view name, const std::filesystem::path& sourceFolder) const;
};

} // namespace kadro
