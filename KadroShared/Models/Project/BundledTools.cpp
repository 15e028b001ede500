/*
 * Derives the install folders from the program's folder and finds helper programs in them.
 */
#include "KadroShared/Models/Project/BundledTools.h"

#include <unistd.h>

namespace kadro {

BundledTools BundledTools::beside(const std::filesystem::path& programDirectory) {
    // Textual only, links are not resolved: "/opt/kadro/bin" gives "/opt/kadro/", hence
    // "/opt/kadro/libexec/kadro".
    const std::filesystem::path prefix = (programDirectory / "..").lexically_normal();
    return {prefix / "libexec" / "kadro", prefix / "share" / "kadro"};
}

std::filesystem::path BundledTools::tool(std::string_view name) const {
    const std::filesystem::path bundled = helpersDirectory / name;
    // With an empty folder `bundled` would be the bare name, looked up in the working directory.
    if (!helpersDirectory.empty() && ::access(bundled.c_str(), X_OK) == 0) return bundled;
    return std::filesystem::path("/usr/bin") / name;
}

} // namespace kadro
