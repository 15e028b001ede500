/*
 * Derives folders from the program's own location and finds helper programs and resource files in
 * them. beside settles the folders once, while tool and resource look at the disk on each call.
 */
#include "KadroShared/Core/Config/BundledTools.h"

#include "KadroShared/Core/Platform/BuildTree.h"

#include <unistd.h>

#include <system_error>

namespace kadro {

BundledTools BundledTools::beside(const std::filesystem::path& programDirectory) {
    const auto source = BuildTree::sourceDirectory(programDirectory).value_or(std::filesystem::path());
    if (programDirectory.filename().string().ends_with(".app"))
        return {programDirectory / "Helpers", programDirectory / "Resources", programDirectory, source};
    // Worked out on the text, without following links: "/opt/x/bin" gives "/opt/x/libexec/kadro"
    // and "/opt/x/share/kadro".
    const std::filesystem::path prefix = (programDirectory / "..").lexically_normal();
    return {prefix / "libexec" / "kadro", prefix / "share" / "kadro", programDirectory, source};
}

std::filesystem::path BundledTools::tool(std::string_view name) const {
    const std::filesystem::path bundled = helpersDirectory / name;
    // With an empty helpers folder the path would be a bare name, looked up in the working
    // directory.
    if (!helpersDirectory.empty() && ::access(bundled.c_str(), X_OK) == 0) return bundled;
    return std::filesystem::path("/usr/bin") / name;
}

std::filesystem::path BundledTools::resource(std::string_view name,
                                             const std::filesystem::path& sourceFolder) const {
    const std::filesystem::path installed = resourcesDirectory / name;
    // An unknown source tree stays empty so that the loop skips it; joined with sourceFolder it
    // would become a relative path.
    for (const auto& folder : {programDirectory, resourcesDirectory,
                               sourceDirectory.empty() ? sourceDirectory : sourceDirectory / sourceFolder}) {
        std::error_code ec;
        if (!folder.empty() && std::filesystem::is_regular_file(folder / name, ec)) return folder / name;
    }
    return installed;
}

} // namespace kadro
