#include "Morvane/Domain/SourceMediaSearch.h"

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unordered_map>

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

// Folder listings kept across searches, each with its folder's identity and change times when it
// was read; any entry added, removed or renamed gives the folder new times. A listing read within
// two seconds of its folder's last change is not kept: a change in the same clock tick would leave
// the times as they were.
class ListingCache {
public:
    using Names = std::shared_ptr<const std::unordered_set<std::string>>;

    static ListingCache& shared() {
        static ListingCache cache;
        return cache;
    }

    // The kept listing (none for a folder asked on disk), or nothing when there is no current one.
    std::optional<Names> find(const fs::path& folder, const struct stat& status) {
        const std::lock_guard lock(mutex_);
        const auto found = kept_.find(folder.native());
        if (found == kept_.end() || !sameState(found->second.status, status)) return std::nullopt;
        return found->second.names;
    }

    void keep(const fs::path& folder, const struct stat& status, Names names) {
        if (!settled(status)) return;
        const std::lock_guard lock(mutex_);
        if (kept_.size() >= maxFolders) kept_.clear();
        kept_.insert_or_assign(folder.native(), Kept{status, std::move(names)});
    }

private:
    static constexpr std::size_t maxFolders = 256;

    struct Kept {
        struct stat status;
        Names names;
    };

    static bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
    static bool sameState(const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && sameTime(a.st_mtim, b.st_mtim) &&
               sameTime(a.st_ctim, b.st_ctim);
    }
    // Entries last changed two seconds or more before now, by the clock the file system stamps with.
    static bool settled(const struct stat& status) {
        timespec now {};
        if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
        return now.tv_sec - status.st_mtim.tv_sec >= 2;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Kept> kept_;
};

} // namespace

SourceMediaSearch::SourceMediaSearch(std::vector<fs::path> folders, bool listed) : listed_(listed) {
    for (auto& folder : folders) folders_.push_back({std::move(folder), false, nullptr});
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

std::shared_ptr<const SourceMediaSearch::Names> SourceMediaSearch::entryNames(const fs::path& folder) {
    return listing(folder.empty() ? fs::path(".") : folder);
}

std::shared_ptr<const SourceMediaSearch::Names> SourceMediaSearch::listing(const fs::path& folder) {
    struct stat status {};
    const bool known = ::stat(folder.c_str(), &status) == 0;
    if (known)
        if (auto kept = ListingCache::shared().find(folder, status)) return *kept;
    auto names = std::make_shared<Names>();
    // Read with the entries' bare names: no path is built for an entry.
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), ::closedir);
    if (!entries) return nullptr;
    for (;;) {
        errno = 0;
        const auto* entry = ::readdir(entries.get());
        if (!entry) {
            if (errno != 0) return nullptr;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names->emplace(name);
    }
    std::shared_ptr<const Names> result = std::move(names);
    // One name with letters tells whether the folder's file system tells cases apart.
    for (const auto& name : *result)
        if (const auto swapped = asciiCaseSwapped(name); swapped != name) {
            if (!result->contains(swapped) && namesOneEntry(folder / name, folder / swapped)) result = nullptr;
            break;
        }
    if (known) ListingCache::shared().keep(folder, status, result);
    return result;
}

std::vector<fs::path> SourceMediaSearch::folders(const fs::path& near, bool existingOnly) {
    // A listing of `near` (it is a folder, then) tells which subfolders may exist without asking for each.
    const auto names = existingOnly ? entryNames(near) : nullptr;
    std::vector<fs::path> out;
    for (const auto* sub : {"", "Audio Files", "MXF_audio", "MXF", "Media", "Audio"}) {
        fs::path folder = *sub ? near / sub : near;
        std::error_code error;
        // An empty `near` is the working folder.
        if (!existingOnly || (names && !*sub) ||
            ((!names || names->contains(sub)) && fs::is_directory(folder.empty() ? fs::path(".") : folder, error)))
            out.push_back(std::move(folder));
    }
    return out;
}

} // namespace morvane
