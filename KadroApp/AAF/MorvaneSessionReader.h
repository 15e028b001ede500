#pragma once
// The daemon's AAF reading through the AAF library: the session payload, the payload after the audio
// is extracted into a fresh import temporary folder, and the file check. A path that is no readable
// file is AAFSessionReadingError::unreadablePath, parse errors unreadableFile (the check gives its own
// verdict for a damaged file instead), exports that do not decode unexpectedExport.
#include "KadroApp/AAF/AAFSessionReading.h"
#include "KadroShared/Core/Config/BundledTools.h"

#include <string>
#include <string_view>

namespace kadro {

class MorvaneSessionReader final : public AAFSessionReading {
public:
    explicit MorvaneSessionReader(BundledTools bundledTools) : bundledTools_(std::move(bundledTools)) {}

    const BundledTools& bundledTools() const { return bundledTools_; }

    asio::awaitable<morvane::AAFSessionPayload> session(std::filesystem::path of) override;
    asio::awaitable<morvane::AAFSessionPayload> extractSession(std::filesystem::path of) override;
    asio::awaitable<morvane::AAFCheckResult> check(std::filesystem::path file) override;

    // The helper of that name in the helpers folder when it is executable there, else Debian's.
    std::string toolPath(std::string_view name) const;
    // A new import job folder; throws extractionFolderUnusable, naming the folder, when none can be made.
    static std::filesystem::path extractionFolder();
    // A file system failure of the import folder or a file in it, in the user's words: "the temporary
    // folder "…/Kadro-ImportTemp" is on a disk that is full".
    static std::string folderProblem(const std::filesystem::filesystem_error& error);
    // The same failure as extractionFolderUnusable.
    static AAFSessionReadingError extractionFolderRefusal(const std::filesystem::filesystem_error& error);
    // Throws unreadablePath, naming the path, unless it is a regular file this process may read.
    static void requireReadableFile(const std::filesystem::path& file);
    // Decodes a session export of `file`; logs and throws unexpectedExport when it does not fit.
    static morvane::AAFSessionPayload decodePayload(std::string_view json, const std::filesystem::path& file);

private:
    BundledTools bundledTools_;
};

} // namespace kadro
