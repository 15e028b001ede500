#pragma once
// Exports the log folder as one ZIP archive, the folder's own name at its top and links stored as
// links, made by the system's archiving tool. Logging goes on meanwhile: lines written while the archive
// is made may or may not be in it.
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Services/Diagnostics/LogFileSink.h"
#include "KadroShared/Core/Utils/CodedError.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

namespace kadro {

enum class LogArchiveExportFailure {
    archiverFailed,             // the tool ended with a non-zero status (or never ended)
    destinationNotAFile,        // a folder or another non-file is at the destination
    destinationInsideLogFolder, // the archive would be written into the folder it archives
};

struct LogArchiveExportValues {
    std::int32_t status = 0;
    std::string message;
    std::filesystem::path destination;
    bool operator==(const LogArchiveExportValues&) const = default;
};

class LogArchiveExport {
public:
    static constexpr const char* archiverPath = "/usr/bin/bsdtar";
    // Long enough for any log folder; a tool still running then is killed.
    static constexpr Duration archiverTimeout = std::chrono::minutes(10);

    // The payload of archiverFailed: the tool's exit status (-1 when it was killed at the time-out)
    // and its standard error as UTF-8 text; of the destination cases, the destination.
    class ExportError : public CodedError<LogArchiveExportFailure, LogArchiveExportValues> {
    public:
        static ExportError archiverFailed(std::int32_t status, std::string message);
        static ExportError destinationNotAFile(std::filesystem::path destination);
        static ExportError destinationInsideLogFolder(std::filesystem::path destination);

        std::int32_t status() const noexcept { return payload().status; }
        const std::string& message() const noexcept { return payload().message; }
        const std::filesystem::path& destination() const noexcept { return payload().destination; }

    private:
        using CodedError::CodedError;
    };

    // Archives the sink's folder into `destination`, made first when missing. A regular file or a link
    // at the destination is replaced once the new archive is complete; anything else there, and a
    // destination inside the log folder, is refused (ExportError) and left as it is. File-system
    // failures throw std::filesystem::filesystem_error, a tool that cannot start HelperProcessError.
    // Runs its file work on the worker pool and resumes on the caller's executor.
    static asio::awaitable<void> exportArchive(const LogFileSink& sink, std::filesystem::path destination);

    // The same for any folder, with another archiver that takes the same arguments.
    static asio::awaitable<void> exportArchive(std::filesystem::path logFolder,
                                               std::filesystem::path destination,
                                               std::filesystem::path archiver = archiverPath);
};

} // namespace kadro
