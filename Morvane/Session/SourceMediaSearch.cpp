#include "Morvane/Session/SourceMediaSearch.h"

#include <cerrno>
#include <dirent.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

namespace morvane {

namespace fs = std::filesystem;

namespace {

bool isRegularMediaFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The same entry: two names a file system that ignores letter case gives one file.
bool namesOneEntry(const fs::path& a, const fs::path& b) {
    struct stat first {}, second {};
    return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The name with the case of its ASCII letters swapped; the name itself when it has none.
std::string asciiCaseSwapped(std::string name) {
    for (auto& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

} // namespace

SourceMediaSearch::SourceMediaSearch(std::vector<fs::path> folders, bool listed) : listed_(listed) {
    for (auto& folder : folders) folders_.push_back({std::move(folder), false, std::nullopt});
}

std::optional<fs::path> SourceMediaSearch::find(const std::string& named) {
    std::string_view name = named;
    while (!name.empty() && name.back() == '/') name.remove_suffix(1);
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    std::vector<std::string> candidates{std::string(name)};
    if (!fs::path(candidates.front()).has_extension())
        for (const auto* suffix : {".wav", ".WAV"}) candidates.push_back(std::string(name) + suffix);
    for (auto& folder : folders_)
        for (const auto& candidate : candidates)
            if (mayHold(folder, candidate))
                if (auto path = folder.path / candidate; isRegularMediaFile(path)) return path;
    return std::nullopt;
}

bool SourceMediaSearch::mayHold(Folder& folder, const std::string& name) const {
    if (!listed_) return true;
    if (!folder.listed) {
        folder.names = listing(folder.path.empty() ? fs::path(".") : folder.path);
        folder.listed = true;
    }
    return !folder.names || folder.names->contains(name);
}

std::optional<std::unordered_set<std::string>> SourceMediaSearch::listing(const fs::path& folder) {
    std::unordered_set<std::string> names;
    // Read with the entries' bare names: no path is built for an entry.
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), ::closedir);
    if (!entries) return std::nullopt;
    for (;;) {
        errno = 0;
        const auto* entry = ::readdir(entries.get());
        if (!entry) {
            if (errno != 0) return std::nullopt;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace(name);
    }
    // One name with letters tells whether the folder's file system tells cases apart.
    for (const auto& name : names)
        if (const auto swapped = asciiCaseSwapped(name); swapped != name) {
            if (!names.contains(swapped) && namesOneEntry(folder / name, folder / swapped)) return std::nullopt;
            break;
        }
    return names;
}

} // namespace morvane
