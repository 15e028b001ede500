/*
 * Builds the exception's payload and its readable text, which includes the detail only for
 * cannotCreate and wrongMode.
 */
#include "KadroShared/Core/Platform/PlatformFolderError.h"

namespace kadro {

namespace {
std::string describe(PlatformFolderFailure kind, const std::filesystem::path& folder,
                     const std::string& detail) {
    const std::string name = "private folder " + folder.string();
    switch (kind) {
    case PlatformFolderFailure::cannotCreate: return name + " cannot be created: " + detail;
    case PlatformFolderFailure::symbolicLink: return name + " is a symbolic link";
    case PlatformFolderFailure::notADirectory: return name + " is not a folder";
    case PlatformFolderFailure::foreignOwner: return name + " belongs to another user";
    case PlatformFolderFailure::wrongMode: return name + " has mode " + detail + ", not 0700";
    }
    // Reached only for a value outside the enumerators.
    return name;
}
} // namespace

// `folder` and `detail` are copied, not moved, because describe reads them in the same argument
// list, where the order of evaluation is not fixed.
PlatformFolderError::PlatformFolderError(Case kind, std::filesystem::path folder, std::string detail)
    : CodedError(kind, {folder, detail}, describe(kind, folder, detail)) {}

} // namespace kadro
