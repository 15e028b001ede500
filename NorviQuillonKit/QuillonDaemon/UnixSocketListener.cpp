#include "NorviQuillonKit/QuillonDaemon/UnixSocketListener.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillon {

namespace fs = std::filesystem;

namespace {

using SocketCase = QuillonDaemonError::Case;

constexpr int socketListenBacklog = 128;

QuillonDaemonError socketError(SocketCase kind, int errorNumber = errno) {
    return QuillonDaemonError::system(kind, errorNumber);
}

// The socket at `name` in the folder, or none when there is none; throws for anything else there.
std::optional<struct stat> existingSocket(int directoryFD, const std::string& name) {
    struct stat info {};
    if (::fstatat(directoryFD, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throw socketError(SocketCase::bindFailed);
    }
    if (!S_ISSOCK(info.st_mode)) throw QuillonDaemonError::plain(SocketCase::unsafeExistingSocket);
    return info;
}

sockaddr_un unixAddress(const fs::path& path) {
    if (!PanelPaths::fitsSockaddr(path.native())) throw socketError(SocketCase::createFailed, ENAMETOOLONG);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
    return address;
}

void closeDescriptor(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

UnixSocketListener::UnixSocketListener(const PanelPaths& paths, uid_t expectedUID,
                                       std::int64_t maximumQueuedBytes,
                                       const fs::path& applicationSupportRoot, const fs::path& temporaryRoot,
                                       CleanupHook cleanupHook)
    : expectedUID_(expectedUID), maximumQueuedBytes_(maximumQueuedBytes),
      cleanupHook_(std::move(cleanupHook)) {
    if (maximumQueuedBytes < 1) throw QuillonDaemonError::plain(SocketCase::queueLimitExceeded);
    try {
        setUp(paths, applicationSupportRoot, temporaryRoot);
    } catch (...) {
        close();
        throw;
    }
}

UnixSocketListener::UnixSocketListener(const PanelPaths& paths, uid_t expectedUID,
                                       std::int64_t maximumQueuedBytes)
    : UnixSocketListener(paths, expectedUID, maximumQueuedBytes, kadro::applicationSupportRoot(),
                         kadro::privateTemporaryRootPath()) {}

UnixSocketListener::~UnixSocketListener() {
    close();
}

void UnixSocketListener::setUp(const PanelPaths& paths, const fs::path& applicationSupportRoot,
                               const fs::path& temporaryRoot) {
    PanelSocketLocation location;
    try {
        location = paths.socketLocation(applicationSupportRoot, temporaryRoot);
    } catch (const QuillonWireError& e) {
        throw QuillonDaemonError::invalidPaths(e);
    }
    socketURL_ = location.socket;
    socketName_ = location.socket.filename().native();
    openFolders(location);
    // The lock comes first: a second daemon must not touch the running one's socket.
    lockToken_ = std::make_unique<UnixSocketLock>(lockDirectoryFD_, std::string(PanelPaths::lockFileName));
    removeStaleSocket();
    bindAndListen();
}

void UnixSocketListener::openFolders(const PanelSocketLocation& location) {
    try {
        location.securedFolders();
    } catch (const kadro::PlatformFolderError& e) {
        // The text names the folder and what is wrong with it.
        throw QuillonDaemonError::unsafeSocketFolder(e.what());
    } catch (const std::exception& e) {
        throw QuillonDaemonError::unsafeSocketFolder(location.folder().string() + ": " + e.what());
    }
    lockDirectoryFD_ = openTrustedDirectory(location.lockFile.parent_path());
    directoryFD_ = location.usesFallback ? openTrustedDirectory(location.folder()) : lockDirectoryFD_;
}

int UnixSocketListener::openTrustedDirectory(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw QuillonDaemonError::unsafeSocketFolder("folder " + folder.string() +
                                                     " cannot be opened: " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(fd);
        throw QuillonDaemonError::unsafeSocketFolder("folder " + folder.string() +
                                                     " is no longer a folder of this user");
    }
    return fd;
}

void UnixSocketListener::removeStaleSocket() {
    const auto stale = existingSocket(directoryFD_, socketName_);
    if (!stale) return;
    if (cleanupHook_) cleanupHook_(socketURL_);
    moveAndRemoveSocket(directoryFD_, socketName_, {stale->st_dev, stale->st_ino});
}

void UnixSocketListener::moveAndRemoveSocket(int directoryFD, const std::string& name,
                                             FileIdentity expected) {
    auto isExpected = [&](const std::string& n) {
        struct stat info {};
        return ::fstatat(directoryFD, n.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(info.st_mode) &&
               FileIdentity{info.st_dev, info.st_ino} == expected;
    };
    if (!isExpected(name)) throw QuillonDaemonError::plain(SocketCase::unsafeExistingSocket);
    // Moved to a fresh name first, so the file removed is the one checked, never one swapped in.
    const std::string quarantine = ".panel-quarantine-" + kadro::Uuid::random().text();
    if (::renameat2(directoryFD, name.c_str(), directoryFD, quarantine.c_str(), RENAME_NOREPLACE) != 0)
        throw socketError(SocketCase::bindFailed);
    if (!isExpected(quarantine)) throw QuillonDaemonError::plain(SocketCase::unsafeExistingSocket);
    if (::unlinkat(directoryFD, quarantine.c_str(), 0) != 0) throw socketError(SocketCase::bindFailed);
}

void UnixSocketListener::bindAndListen() {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw socketError(SocketCase::createFailed);
    const sockaddr_un address = unixAddress(socketURL_);

    const mode_t savedMask = ::umask(0177);
    const int bound = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int bindError = errno;
    ::umask(savedMask);
    if (bound != 0) throw socketError(SocketCase::bindFailed, bindError);

    // The file bound must be a socket, narrowed to 0600, and still the same file afterwards.
    struct stat info {};
    if (::fstatat(directoryFD_, socketName_.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        throw socketError(SocketCase::bindFailed);
    if (!S_ISSOCK(info.st_mode)) throw socketError(SocketCase::bindFailed, ENOTSOCK);
    if (::fchmodat(directoryFD_, socketName_.c_str(), 0600, AT_SYMLINK_NOFOLLOW) != 0)
        throw socketError(SocketCase::bindFailed);
    const FileIdentity boundFile{info.st_dev, info.st_ino};
    if (socketFileIdentity() != boundFile) throw QuillonDaemonError::plain(SocketCase::unsafeExistingSocket);
    socketIdentity_ = boundFile;

    if (::listen(fd_, socketListenBacklog) != 0) throw socketError(SocketCase::listenFailed);
}

std::optional<UnixSocketListener::FileIdentity> UnixSocketListener::socketFileIdentity() const {
    struct stat info {};
    if (::fstatat(directoryFD_, socketName_.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISSOCK(info.st_mode))
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

std::unique_ptr<UnixSocketConnection> UnixSocketListener::accept() {
    std::lock_guard guard(stateLock_);
    if (fd_ < 0 || closed_) throw socketError(SocketCase::acceptFailed, EBADF);
    const int peerFD = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (peerFD < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) return nullptr;
        throw socketError(SocketCase::acceptFailed);
    }
    PanelPeerCredentials peer;
    try {
        peer = PanelPeerCredentials::of(peerFD);
    } catch (const QuillonWireError& e) {
        ::close(peerFD);
        throw socketError(SocketCase::peerCredentialsFailed, e.systemError());
    }
    if (peer.userIdentifier != expectedUID_) {
        ::close(peerFD);
        throw QuillonDaemonError::peerRejected(peer);
    }
    return std::make_unique<UnixSocketConnection>(peerFD, peer, maximumQueuedBytes_);
}

int UnixSocketListener::nativeHandle() const {
    std::lock_guard guard(stateLock_);
    return fd_;
}

void UnixSocketListener::close() {
    int listening, directory, lockDirectory;
    std::optional<FileIdentity> identity;
    {
        std::lock_guard guard(stateLock_);
        if (closed_) return;
        closed_ = true;
        listening = std::exchange(fd_, -1);
        directory = std::exchange(directoryFD_, -1);
        lockDirectory = std::exchange(lockDirectoryFD_, -1);
        identity = std::exchange(socketIdentity_, std::nullopt);
    }
    closeDescriptor(listening);
    if (directory >= 0 && identity) {
        struct stat info {};
        const bool ours = ::fstatat(directory, socketName_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISSOCK(info.st_mode) && FileIdentity{info.st_dev, info.st_ino} == *identity;
        if (ours) {
            if (cleanupHook_) cleanupHook_(socketURL_);
            try {
                moveAndRemoveSocket(directory, socketName_, *identity);
            } catch (const QuillonDaemonError&) {
            }
        }
    }
    if (lockDirectory >= 0 && lockDirectory != directory) closeDescriptor(lockDirectory);
    closeDescriptor(directory);
    std::lock_guard guard(stateLock_);
    lockToken_.reset();
}

} // namespace quillon
