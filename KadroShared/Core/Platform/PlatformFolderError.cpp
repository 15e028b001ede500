#include "KadroShared/Core/Platform/PlatformFolderError.h"

namespace kadro {

namespace {
std::string describe(PlatformFolderError::Reason reason, const std::filesystem::path& folder,
                     const std::string& detail) {
    const std::string name = "private folder " + folder.string();
    switch (reason) {
    case PlatformFolderError::Reason::cannotCreate: return name + " cannot be created: " + detail;
    case PlatformFolderError::Reason::symbolicLink: return name + " is a symbolic link";
    case PlatformFolderError::Reason::notADirectory: return name + " is not a folder";
    case PlatformFolderError::Reason::foreignOwner: return name + " belongs to another user";
    case PlatformFolderError::Reason::wrongMode: return name + " has mode " + detail + ", not 0700";
    }
    return name;
}
} // namespace

PlatformFolderError::PlatformFolderError(Reason reason, std::filesystem::path folder, std::string detail)
    : std::runtime_error(describe(reason, folder, detail)), reason_(reason), folder_(std::move(folder)),
      detail_(std::move(detail)) {}

} // namespace kadro
