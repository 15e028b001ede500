/*
 * Holds a list of extraction folders, oldest first, with the set of holders of each one. A folder
 * enters through keep() and leaves by the size cap, by its last holder letting go, or by
 * removeAll(). The list and the holder sets are read and changed under one mutex, which is not
 * recursive, so the private helpers called under it must not lock again.
 */
#include "KadroApp/AAF/ExtractionFolders.h"

#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <utility>

namespace kadro {

namespace fs = std::filesystem;

ExtractionFolders& ExtractionFolders::shared() {
    static ExtractionFolders folders;
    return folders;
}

void ExtractionFolders::keep(const fs::path& folder) {
    std::lock_guard guard(lock_);
    // The new folder goes last and the loop below stops at one entry, so it stays even if it alone
    // exceeds the cap.
    folders_.push_back({folder, {}});
    std::uintmax_t total = 0;
    for (const auto& f : folders_)
        total += sizeOf(f.folder);
    std::size_t removed = 0;
    // Age alone decides here, not holders. With a cap of 2048 MB and folders of 900, 800 and 700
    // MB, the total of 2400 drops to 1500 once the first is gone.
    while (total > cap_ && folders_.size() > 1) {
        // The folder is measured again and may have grown since the sum, so min keeps the unsigned
        // total from wrapping below zero.
        total -= std::min(total, sizeOf(folders_.front().folder));
        ImportTempFiles::discardJob(folders_.front().folder);
        folders_.erase(folders_.begin());
        ++removed;
    }
    if (removed > 0)
        Log::aaf().info("Removed " + std::to_string(removed) + " older extraction folder(s) above the " +
                        std::to_string(cap_ >> 20) + " MB cap");
}

bool ExtractionFolders::holds(const fs::path& folder, const fs::path& path) {
    const fs::path inside = path.lexically_normal();
    const fs::path outer = folder.lexically_normal();
    // Paths are compared part by part, not as text: "/t/job1" holds "/t/job1/a.wav" but not
    // "/t/job10/a.wav".
    const auto folderEnd = std::mismatch(outer.begin(), outer.end(), inside.begin(), inside.end()).first;
    // A trailing separator of the folder reads as one empty last part.
    return folderEnd == outer.end() || (std::next(folderEnd) == outer.end() && folderEnd->empty());
}

bool ExtractionFolders::hold(const fs::path& within, std::uint64_t holder) {
    std::lock_guard guard(lock_);
    for (auto& kept : folders_)
        if (holds(kept.folder, within)) {
            // Holders form a set, so holding a folder twice still takes only one release.
            kept.holders.insert(holder);
            return true;
        }
    return false;
}

template <class Which> std::size_t ExtractionFolders::letGo(std::uint64_t holder, Which which) {
    std::lock_guard guard(lock_);
    std::size_t removed = 0;
    std::erase_if(folders_, [&](Kept& kept) {
        // The order matters: erase returns 0 for a holder that was not on the folder, which keeps
        // a folder nobody has held yet from being removed by a stranger's release.
        if (!which(kept.folder) || kept.holders.erase(holder) == 0 || !kept.holders.empty()) return false;
        ImportTempFiles::discardJob(kept.folder);
        ++removed;
        return true;
    });
    return removed;
}

std::size_t ExtractionFolders::release(std::uint64_t holder, const std::vector<fs::path>& paths) {
    return letGo(holder, [&paths](const fs::path& folder) {
        return std::any_of(paths.begin(), paths.end(), [&folder](const fs::path& p) { return holds(folder, p); });
    });
}

std::size_t ExtractionFolders::releaseAll(std::uint64_t holder) {
    return letGo(holder, [](const fs::path&) { return true; });
}

std::size_t ExtractionFolders::removeAll() {
    std::lock_guard guard(lock_);
    for (const auto& kept : folders_)
        ImportTempFiles::discardJob(kept.folder);
    return std::exchange(folders_, {}).size();
}

std::vector<fs::path> ExtractionFolders::kept() const {
    std::lock_guard guard(lock_);
    std::vector<fs::path> out;
    for (const auto& kept : folders_)
        out.push_back(kept.folder);
    return out;
}

std::uintmax_t ExtractionFolders::sizeOf(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (it->is_regular_file(entryError)) bytes += it->file_size(entryError);
    }
    return bytes;
}

} // namespace kadro
