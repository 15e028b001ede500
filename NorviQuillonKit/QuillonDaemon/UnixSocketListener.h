#pragma once
#include "NorviQuillonKit/QuillonDaemon/UnixSocketConnection.h"
#include "NorviQuillonKit/QuillonDaemon/UnixSocketLock.h"
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>

namespace quillon {

// The daemon's listening socket in its owner-only folder, under the per-user lock file. A socket
// file left by an earlier daemon is moved aside and removed once the lock is held; anything else at
// the socket path is left alone and refused. Accepts only peers running as `expectedUID`.
class UnixSocketListener {
public:
    using CleanupHook = std::function<void(const std::filesystem::path&)>;

    // Sets up and listens; on failure closes what it opened and throws QuillonDaemonError.
    UnixSocketListener(const PanelPaths& paths, uid_t expectedUID, std::int64_t maximumQueuedBytes,
                       const std::filesystem::path& applicationSupportRoot,
                       const std::filesystem::path& temporaryRoot, CleanupHook cleanupHook = {});
    // The same under the user's own roots.
    UnixSocketListener(const PanelPaths& paths, uid_t expectedUID, std::int64_t maximumQueuedBytes);
    ~UnixSocketListener();
    UnixSocketListener(const UnixSocketListener&) = delete;
    UnixSocketListener& operator=(const UnixSocketListener&) = delete;

    // One pending connection, or none. Throws QuillonDaemonError: acceptFailed (EBADF once closed),
    // peerCredentialsFailed, peerRejected (the peer's socket is closed; the listener stays usable).
    std::unique_ptr<UnixSocketConnection> accept();

    // Removes the socket file when it is still the one bound here, then releases the lock. Idempotent.
    void close();

    const std::filesystem::path& socketURL() const { return socketURL_; }
    // The listening socket, for waiting on it; -1 once closed.
    int nativeHandle() const;

private:
    struct FileIdentity {
        dev_t device;
        ino_t inode;
        bool operator==(const FileIdentity&) const = default;
    };

    void setUp(const PanelPaths& paths, const std::filesystem::path& applicationSupportRoot,
               const std::filesystem::path& temporaryRoot);
    void openFolders(const PanelSocketLocation& location);
    void removeStaleSocket();
    void bindAndListen();
    std::optional<FileIdentity> socketFileIdentity() const;

    static int openTrustedDirectory(const std::filesystem::path& folder);
    static void moveAndRemoveSocket(int directoryFD, const std::string& name, FileIdentity expected);

    mutable std::mutex stateLock_;
    int fd_ = -1;
    int directoryFD_ = -1;
    int lockDirectoryFD_ = -1;
    std::optional<FileIdentity> socketIdentity_;
    std::unique_ptr<UnixSocketLock> lockToken_;
    bool closed_ = false;
    uid_t expectedUID_;
    std::int64_t maximumQueuedBytes_;
    std::string socketName_;
    CleanupHook cleanupHook_;
    std::filesystem::path socketURL_;
};

} // namespace quillon
