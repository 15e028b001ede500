#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace morvane {

// Files below a folder by name: the tree is listed once, on the first look-up, to `maxDepth`
// directory levels (the root's own listing is the first). The first file met in a depth-first walk
// in listing order wins a name. Links are not followed. One thread at a time.
class RecursiveFileIndex {
public:
    RecursiveFileIndex(std::filesystem::path root, int maxDepth);

    std::optional<std::filesystem::path> firstFile(const std::string& name);

private:
    using Index = std::unordered_map<std::string, std::filesystem::path>;
    static void walk(const std::filesystem::path& folder, int depth, Index& index);

    std::filesystem::path root_;
    int maxDepth_;
    std::optional<Index> index_;
};

} // namespace morvane
