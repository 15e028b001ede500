#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace kadro {

// A private per-user folder that cannot be made or must not be trusted.
class PlatformFolderError : public std::runtime_error {
public:
    enum class Reason {
        cannotCreate,  // creating or inspecting the folder failed; `detail` holds the system's error
        symbolicLink,  // the path is a symbolic link
        notADirectory, // something other than a folder is in the way
        foreignOwner,  // the folder belongs to another user
        wrongMode,     // the folder's mode is not 0700 (open to group or others, or not usable by us)
    };

    PlatformFolderError(Reason reason, std::filesystem::path folder, std::string detail = {});

    Reason reason() const noexcept { return reason_; }
    const std::filesystem::path& folder() const noexcept { return folder_; }
    const std::string& detail() const noexcept { return detail_; }
    bool operator==(const PlatformFolderError& other) const {
        return reason_ == other.reason_ && folder_ == other.folder_ && detail_ == other.detail_;
    }

private:
    Reason reason_;
    std::filesystem::path folder_;
    std::string detail_;
};

} // namespace kadro
