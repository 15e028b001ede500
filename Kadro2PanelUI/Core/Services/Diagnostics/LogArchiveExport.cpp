#include "Kadro2PanelUI/Core/Services/Diagnostics/LogArchiveExport.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Utils/AtomicFile.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <variant>

namespace kadro {

namespace fs = std::filesystem;

namespace {

// The log folder as the tool is given it, and the archive the tool fills beside the destination.
struct LogArchivePlan {
    fs::path folder;
    std::unique_ptr<AtomicFile> archive;
};

fs::path logArchiveAbsolute(const fs::path& path) {
    fs::path normal = fs::absolute(path).lexically_normal();
    if (normal.filename().empty() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path(); // "…/Logs/" names the folder "Logs"
    return normal;
}

bool logArchiveIsWithin(const fs::path& path, const fs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

LogArchivePlan planLogArchive(const fs::path& logFolder, const fs::path& destination) {
    const fs::path folder = logArchiveAbsolute(logFolder);
    fs::create_directories(folder);

    const fs::path target = logArchiveAbsolute(destination);
    std::error_code ec;
    const auto status = fs::symlink_status(target, ec);
    const bool replaceable = !fs::exists(status) || fs::is_regular_file(status) || fs::is_symlink(status);
    if (target.filename().empty() || !replaceable)
        throw PanelError::destinationNotAFile(destination);
    if (logArchiveIsWithin(fs::weakly_canonical(target.parent_path()), fs::canonical(folder)))
        throw PanelError::destinationInsideLogFolder(destination);

    try {
        return {folder, std::make_unique<AtomicFile>(target, 0600)};
    } catch (const fs::filesystem_error& error) {
        throw fs::filesystem_error("cannot create the archive beside its destination", target, error.code());
    }
}

} // namespace

asio::awaitable<void> LogArchiveExport::exportArchive(const LogFileSink& sink, fs::path destination) {
    co_await exportArchive(sink.directory(), std::move(destination));
}

asio::awaitable<void> LogArchiveExport::exportArchive(fs::path logFolder, fs::path destination,
                                                      fs::path archiver) {
    const auto pool = WorkerPool::shared();
    // The temporary goes with the plan, on every way out, unless the commit replaced the destination.
    const LogArchivePlan plan = co_await runOn(pool, [&] { return planLogArchive(logFolder, destination); });

    // The folder's own name at the top of the archive; "--" keeps a name starting with "-" a name.
    HelperProcess tool(archiver,
                       {"--format", "zip", "-cf", plan.archive->temporaryPath().string(), "-C",
                        plan.folder.parent_path().string(), "--", plan.folder.filename().string()},
                       {{"LC_ALL", "C.UTF-8"}});
    const auto outcome = co_await tool.run(archiverTimeout);
    if (const auto* exited = std::get_if<HelperProcess::Exited>(&outcome)) {
        if (exited->status != 0) throw PanelError::archiverFailed(exited->status, exited->stderr);
    } else {
        throw PanelError::archiverFailed(-1, "the archiving tool did not finish in time and was stopped");
    }
    co_await runOn(pool, [&] { plan.archive->commit(); }); // replaces a file or a link, never a folder
}

} // namespace kadro
