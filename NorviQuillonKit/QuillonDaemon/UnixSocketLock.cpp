#include "NorviQuillonKit/QuillonDaemon/UnixSocketLock.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

UnixSocketLock::UnixSocketLock(int directoryFD, const std::string& name) {
    fd_ = ::openat(directoryFD, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat info {};
    const bool trusted = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd_, &info) == 0 &&
                         S_ISREG(info.st_mode) && info.st_uid == ::getuid() && ::fchmod(fd_, 0600) == 0;
    if (trusted) return;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    throw QuillonDaemonError::plain(QuillonDaemonError::Case::lockUnavailable);
}

UnixSocketLock::~UnixSocketLock() {
    std::lock_guard guard(lock_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace quillon
