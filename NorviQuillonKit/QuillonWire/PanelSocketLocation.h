#pragma once
#include <filesystem>

namespace quillon {

// Where the daemon listens and the panel connects, worked out once from resolved paths so that
// both ends always name the same files.
struct PanelSocketLocation {
    std::filesystem::path socket;   // the socket in the daemon folder, or the fallback in the temporary root
    std::filesystem::path lockFile; // "daemon.lock" in the daemon folder
    bool usesFallback = false;

    // The folder that holds the socket.
    std::filesystem::path folder() const { return socket.parent_path(); }

    // Makes the socket's folder (and the lock file's) with mode 0700 when missing and refuses one
    // that is not a real folder of mode 0700 owned by us. Both ends call it before binding or
    // connecting. Throws kadro::PlatformFolderError or std::filesystem::filesystem_error.
    void securedFolders() const;

    friend bool operator==(const PanelSocketLocation&, const PanelSocketLocation&) = default;
};

} // namespace quillon
