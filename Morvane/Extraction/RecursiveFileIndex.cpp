/*
 * Answers look-ups by file name from a map that the first call to firstFile fills and later calls
 * reuse, so files added or removed after that call go unnoticed.
 */
#include "Morvane/Extraction/RecursiveFileIndex.h"

namespace fs = std::filesystem;

namespace morvane {

RecursiveFileIndex::RecursiveFileIndex(fs::path root, int maxDepth) : root_(std::move(root)), maxDepth_(maxDepth) {}

std::optional<fs::path> RecursiveFileIndex::firstFile(const std::string& name) {
    if (!index_) {
        Index index;
        walk(root_, maxDepth_, index);
        index_ = std::move(index);
    }
    const auto found = index_->find(name);
    if (found == index_->end()) return std::nullopt;
    return found->second;
}

// With a depth of 2 this lists the folder and its direct subfolders, nothing deeper. A folder that
// cannot be opened adds no entries, and the rest of the walk continues.
void RecursiveFileIndex::walk(const fs::path& folder, int depth, Index& index) {
    if (depth <= 0) return;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const auto& entry = *entries;
        std::error_code kindError;
        // The entry's own kind: a link to a folder is recorded like a file.
        if (entry.is_directory(kindError) && !entry.is_symlink(kindError)) {
            walk(entry.path(), depth - 1, index);
            continue;
        }
        // try_emplace leaves an existing name alone, which is how the first file met wins.
        index.try_emplace(entry.path().filename().string(), entry.path());
    }
}

} // namespace morvane
