/*
 * Deletes old directories directly under the import temporary root. The public call supplies the
 * real root and the present time and turns an exception into a logged zero; the explicit overload
 * does the work.
 */
#include "KadroApp/AAF/ExtractionFolderSweep.h"

#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace fs = std::filesystem;

std::size_t ExtractionFolderSweep::sweep(std::chrono::system_clock::duration olderThan) {
    try {
        return sweep(ImportTempFiles::root(), fs::file_time_type::clock::now(), olderThan);
    } catch (const std::exception& e) {
        Log::aaf().error(std::string("Could not sweep old import folders: ") + e.what());
        return 0;
    }
}

std::size_t ExtractionFolderSweep::sweep(const fs::path& root, fs::file_time_type now,
                                         std::chrono::system_clock::duration olderThan) {
    std::error_code ec;
    std::size_t removed = 0;
    fs::directory_iterator it(root, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        // The link itself is examined, not its target, so a link to a folder is skipped.
        const fs::file_status status = it->symlink_status(entryError);
        if (entryError || !fs::is_directory(status)) continue;
        const fs::file_time_type changed = it->last_write_time(entryError);
        // A folder exactly as old as the limit stays: with 168 hours, one of 169 goes. An entry
        // whose time cannot be read is skipped too.
        if (entryError || now - changed <= olderThan) continue;
        if (fs::remove_all(it->path(), entryError) != static_cast<std::uintmax_t>(-1) && !entryError)
            ++removed;
    }
    if (removed > 0) Log::aaf().info("Removed " + std::to_string(removed) + " old import folder(s)");
    return removed;
}

} // namespace kadro
