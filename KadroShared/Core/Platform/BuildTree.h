#pragma once
// A program run from a CMake build folder rather than an install: the build's cache names the source tree.
#include <filesystem>
#include <optional>

namespace kadro {

class BuildTree {
public:
    BuildTree() = delete;

    static constexpr const char* cacheFile = "CMakeCache.txt";

    // The source tree of the build folder that holds `programDirectory` (the nearest folder at or above
    // it with a cache file whose source entry names an existing folder); none for an installed program.
    static std::optional<std::filesystem::path> sourceDirectory(const std::filesystem::path& programDirectory);
};

} // namespace kadro
