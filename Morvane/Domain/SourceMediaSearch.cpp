#include "Morvane/Domain/SourceMediaSearch.h"

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>

namespace morvane {

namespace fs = std::filesystem;

namespace {

using FolderState = SourceMediaSearch::FolderState;

// `folder` and `name` joined as std::filesystem::path joins them, into `out`.
const std::string& joined(std::string_view folder, std::string_view name, std::string& out) {
    out.assign(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

bool isRegularMediaFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

FolderState stateOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            {status.st_mtim.tv_sec, status.st_mtim.tv_nsec}, {status.st_ctim.tv_sec, status.st_ctim.tv_nsec}};
}

// The state of what `path` names, or nothing when it cannot be read; with `directoryOnly`, nothing
// for anything but a folder.
std::optional<FolderState> readState(const std::string& path, bool directoryOnly) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || (directoryOnly && !S_ISDIR(status.st_mode))) return std::nullopt;
    return stateOf(status);
}

// The same entry: two names a file system that ignores letter case gives one file.
bool namesOneEntry(const std::string& a, const std::string& b) {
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
    std::optional<Names> find(const std::string& folder, const FolderState& state) {
        const std::lock_guard lock(mutex_);
        const auto found = kept_.find(folder);
        if (found == kept_.end() || found->second.state != state) return std::nullopt;
        return found->second.names;
    }

    void keep(const std::string& folder, const FolderState& state, Names names) {
        if (!settled(state)) return;
        const std::lock_guard lock(mutex_);
        if (kept_.size() >= maxFolders) kept_.clear();
        kept_.insert_or_assign(folder, Kept{state, std::move(names)});
    }

private:
    static constexpr std::size_t maxFolders = 256;

    struct Kept {
        FolderState state;
        Names names;
    };

    // Entries last changed two seconds or more before now, by the clock the file system stamps with.
    static bool settled(const FolderState& state) {
        timespec now {};
        if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
        return now.tv_sec - state.modified[0] >= 2;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Kept> kept_;
};

constexpr const char* mediaSubfolders[] = {"Audio Files", "MXF_audio", "MXF", "Media", "Audio"};

} // namespace

SourceMediaSearch::SourceMediaSearch(std::vector<fs::path> folders, bool listed) : listed_(listed) {
    for (auto& folder : folders) folders_.push_back({folder.native(), false, nullptr, std::nullopt});
}

SourceMediaSearch SourceMediaSearch::existingFolders(const fs::path& near) {
    SourceMediaSearch search;
    search.folders_ = mediaFolders(near.native(), true);
    search.listed_ = true;
    return search;
}

std::optional<fs::path> SourceMediaSearch::findNear(const std::string& named, const fs::path& near) {
    return SourceMediaSearch(folders(near, false), false).find(named);
}

std::optional<fs::path> SourceMediaSearch::find(const std::string& named) {
    std::string_view name = named;
    while (!name.empty() && name.back() == '/') name.remove_suffix(1);
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    // An extension is a dot after the name's first character.
    const auto dot = name.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    std::string candidates[3] = {std::string(name)};
    if (!hasExtension) {
        candidates[1] = candidates[0] + ".wav";
        candidates[2] = candidates[0] + ".WAV";
    }
    std::string path;
    for (auto& folder : folders_)
        for (const auto& candidate : std::span(candidates, hasExtension ? 1 : 3))
            if (mayHold(folder, candidate) && isRegularMediaFile(joined(folder.path, candidate, path))) return path;
    return std::nullopt;
}

bool SourceMediaSearch::mayHold(Folder& folder, const std::string& name) const {
    if (!listed_) return true;
    if (!folder.listed) {
        folder.names = listing(folder.path.empty() ? "." : folder.path, folder.state);
        folder.listed = true;
    }
    return !folder.names || folder.names->contains(name);
}

std::shared_ptr<const SourceMediaSearch::Names> SourceMediaSearch::entryNames(const fs::path& folder) {
    return listing(folder.empty() ? "." : folder.native(), std::nullopt);
}

std::shared_ptr<const SourceMediaSearch::Names> SourceMediaSearch::listing(const std::string& folder,
                                                                           std::optional<FolderState> state) {
    if (!state) state = readState(folder, false);
    if (state)
        if (auto kept = ListingCache::shared().find(folder, *state)) return *kept;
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
            std::string first, second;
            if (!result->contains(swapped) && namesOneEntry(joined(folder, name, first), joined(folder, swapped, second)))
                result = nullptr;
            break;
        }
    if (state) ListingCache::shared().keep(folder, *state, result);
    return result;
}

std::vector<fs::path> SourceMediaSearch::folders(const fs::path& near, bool existingOnly) {
    std::vector<fs::path> out;
    for (auto& folder : mediaFolders(near.native(), existingOnly)) out.emplace_back(std::move(folder.path));
    return out;
}

std::vector<SourceMediaSearch::Folder> SourceMediaSearch::mediaFolders(const std::string& near, bool existingOnly) {
    std::vector<Folder> out;
    out.reserve(std::size(mediaSubfolders) + 1);
    if (!existingOnly) {
        out.push_back({near, false, nullptr, std::nullopt});
        std::string folder;
        for (const auto* sub : mediaSubfolders)
            out.push_back({joined(near, sub, folder), false, nullptr, std::nullopt});
        return out;
    }
    // An empty `near` is the working folder; a listing of it (it is a folder, then) tells which
    // subfolders may exist without asking for each.
    const std::string nearFolder = near.empty() ? "." : near;
    const auto names = listing(nearFolder, std::nullopt);
    if (names) out.push_back({near, true, names, std::nullopt});
    else if (auto state = readState(nearFolder, true)) out.push_back({near, false, nullptr, state});
    std::string folder;
    for (const auto* sub : mediaSubfolders)
        if (!names || names->contains(sub))
            if (auto state = readState(joined(near, sub, folder), true)) out.push_back({folder, false, nullptr, state});
    return out;
}

} // namespace morvane
