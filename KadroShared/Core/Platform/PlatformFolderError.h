#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <filesystem>
#include <string>

namespace kadro {

enum class PlatformFolderFailure {
    cannotCreate,  // creating or inspecting the folder failed; `detail` holds the system's error
    symbolicLink,  // the path is a symbolic link
    notADirectory, // something other than a folder is in the way
    foreignOwner,  // the folder belongs to another user
    wrongMode,     // the folder's mode is not 0700 (open to group or others, or not usable by us)
};

struct PlatformFolderProblem {
    std::filesystem::path folder;
    std::string detail;
    bool operator==(const PlatformFolderProblem&) const = default;
};

// A private per-user folder that cannot be made or must not be trusted.
class PlatformFolderError : public CodedError<PlatformFolderFailure, PlatformFolderProblem> {
public:
    PlatformFolderError(Case kind, std::filesystem::path folder, std::string detail = {});

    const std::filesystem::path& folder() const noexcept { return payload().folder; }
    const std::string& detail() const noexcept { return payload().detail; }
};

} // namespace kadro
