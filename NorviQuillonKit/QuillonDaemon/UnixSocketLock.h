#pragma once
#include <mutex>
#include <string>

namespace quillon {

// The per-user lock file that admits one daemon: an exclusive flock on a 0600 regular file of ours,
// opened without following links and never waiting. Held until the object is destroyed; the file
// itself is never written or removed.
class UnixSocketLock {
public:
    // Throws QuillonDaemonError::lockUnavailable when the file cannot be opened, locked or trusted.
    UnixSocketLock(int directoryFD, const std::string& name);
    ~UnixSocketLock();
    UnixSocketLock(const UnixSocketLock&) = delete;
    UnixSocketLock& operator=(const UnixSocketLock&) = delete;

private:
    std::mutex lock_;
    int fd_ = -1;
};

} // namespace quillon
