#include "KadroApp/AAF/ExtractionFolders.h"

#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace fs = std::filesystem;

ExtractionFolders& ExtractionFolders::shared() {
    static ExtractionFolders folders;
    return folders;
}

void ExtractionFolders::keep(const fs::path& folder) {
    std::lock_guard guard(lock_);
    folders_.push_back(folder);
    std::uintmax_t total = 0;
    for (const auto& f : folders_)
        total += sizeOf(f);
    std::size_t removed = 0;
    while (total > cap_ && folders_.size() > 1) {
        total -= std::min(total, sizeOf(folders_.front()));
        ImportTempFiles::discardJob(folders_.front());
        folders_.erase(folders_.begin());
        ++removed;
    }
    if (removed > 0)
        Log::aaf().info("Removed " + std::to_string(removed) + " older extraction folder(s) above the " +
                        std::to_string(cap_ >> 20) + " MB cap");
}

std::size_t ExtractionFolders::removeAll() {
    std::lock_guard guard(lock_);
    for (const auto& folder : folders_)
        ImportTempFiles::discardJob(folder);
    return std::exchange(folders_, {}).size();
}

std::vector<fs::path> ExtractionFolders::kept() const {
    std::lock_guard guard(lock_);
    return folders_;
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
