#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace morvane {

// Finds a clip's source media by name in a list of folders: the name, then without an extension the
// name with ".wav" and ".WAV", folder by folder;
// only regular files count. With `listed`, each folder is listed once, at the first look-up, and a
// name missing from its listing costs no file-system call; a folder whose file system ignores
// letter case (or cannot be listed) is asked on disk for every name, since a listing cannot answer
// for another spelling. Listings are kept for later searches while their folder's change time
// stays as it was when they were read.
class SourceMediaSearch {
public:
    SourceMediaSearch(std::vector<std::filesystem::path> folders, bool listed);
    // A listed search of `folders(near, true)`: each folder's status is read once, when it is found,
    // and tells whether a kept listing of it still holds.
    static SourceMediaSearch existingFolders(const std::filesystem::path& near);

    std::optional<std::filesystem::path> find(const std::string& named);
    // One name searched, unlisted, in `folders(near, false)`.
    static std::optional<std::filesystem::path> findNear(const std::string& named, const std::filesystem::path& near);
    // The names `folder` holds, read or kept as a search lists them; none when its file system
    // ignores letter case or it cannot be listed.
    static std::shared_ptr<const std::unordered_set<std::string>> entryNames(const std::filesystem::path& folder);

    // The folders the search looks in, in order: `near` and its usual media subfolders; with
    // `existingOnly`, those that are folders now (for callers that search many names).
    static std::vector<std::filesystem::path> folders(const std::filesystem::path& near, bool existingOnly);

    // What a folder's status says of its entries: its identity and change times.
    struct FolderState {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t modified[2] = {0, 0}; // seconds, nanoseconds
        std::int64_t changed[2] = {0, 0};
        bool operator==(const FolderState&) const = default;
    };

private:
    using Names = std::unordered_set<std::string>;
    struct Folder {
        std::string path; // as std::filesystem::path joins it; empty for the working folder
        bool listed = false;
        std::shared_ptr<const Names> names;  // none: ask the disk
        std::optional<FolderState> state;    // read when the folder was found
    };

    SourceMediaSearch() = default;
    static std::vector<Folder> mediaFolders(const std::string& near, bool existingOnly);
    bool mayHold(Folder& folder, const std::string& name) const;
    static std::shared_ptr<const Names> listing(const std::string& folder, std::optional<FolderState> state);

    std::vector<Folder> folders_;
    bool listed_ = false;
};

} // namespace morvane
