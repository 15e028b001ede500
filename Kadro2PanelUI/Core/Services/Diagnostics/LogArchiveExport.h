#pragma once
// Exports the log folder as one ZIP archive, the folder's own name at its top and links stored as
// links, made by the system's archiving tool. Logging goes on meanwhile: lines written while the archive
// is made may or may not be in it.
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Services/Diagnostics/LogFileSink.h"
#include "Kadro2PanelUI/Core/Errors/PanelError.h"

#include <asio/awaitable.hpp>

#include <exception>
#include <filesystem>
#include <string>

namespace kadro {

class LogArchiveExport {
public:
    static constexpr const char* archiverPath = "/usr/bin/bsdtar";
    // Long enough for any log folder; a tool still running then is killed.
    static constexpr Duration archiverTimeout = std::chrono::minutes(10);

    // Archives the sink's folder into `destination`, made first when missing. A regular file or a link
    // at the destination is replaced once the new archive is complete; anything else there, and a
    // destination inside the log folder, is refused (PanelError) and left as it is. File-system
    // failures throw std::filesystem::filesystem_error, a tool that cannot start HelperProcessError.
    // Runs its file work on the worker pool and resumes on the caller's executor.
    static asio::awaitable<void> exportArchive(const LogFileSink& sink, std::filesystem::path destination);

    // The same for any folder, with another archiver that takes the same arguments.
    static asio::awaitable<void> exportArchive(std::filesystem::path logFolder,
                                               std::filesystem::path destination,
                                               std::filesystem::path archiver = archiverPath);
};

} // namespace kadro
