#include "KadroShared/Core/Platform/BuildTree.h"

#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace kadro {

namespace fs = std::filesystem;

namespace {

// The source folder a cache file names, when it names one that exists.
std::optional<fs::path> sourceNamedBy(const fs::path& cache) {
    std::ifstream in(cache);
    constexpr std::string_view key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(key)) continue;
        const fs::path source = line.substr(key.size());
        std::error_code ec;
        if (source.is_absolute() && fs::is_directory(source, ec)) return source;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<fs::path> BuildTree::sourceDirectory(const fs::path& programDirectory) {
    if (programDirectory.empty()) return std::nullopt;
    std::error_code ec;
    fs::path folder = fs::absolute(programDirectory, ec).lexically_normal();
    if (ec) return std::nullopt;
    for (;;) {
        std::error_code missing; // a folder without the file is no error here
        if (fs::is_regular_file(folder / cacheFile, missing)) return sourceNamedBy(folder / cacheFile);
        if (!folder.has_relative_path()) return std::nullopt;
        folder = folder.parent_path();
    }
}

} // namespace kadro
