#include "Morvane/CFB/CFBFileByteSource.h"
#include "Morvane/CFB/CFBError.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

CFBFileByteSource::CFBFileByteSource(const std::filesystem::path& url) {
    fd_ = ::open(url.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throwCFBFailure(CFBFailure::truncated);
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        ::close(fd_);
        fd_ = -1;
        throwCFBFailure(CFBFailure::truncated);
    }
    count_ = static_cast<std::int64_t>(status.st_size);
    if (count_ > 0 && count_ <= wholeFileLimit && S_ISREG(status.st_mode)) readWhole();
}

CFBFileByteSource::~CFBFileByteSource() {
    if (fd_ >= 0) ::close(fd_);
}

void CFBFileByteSource::readWhole() {
    std::unique_ptr<std::uint8_t[], FreeContent> content(
        static_cast<std::uint8_t*>(::operator new[](static_cast<std::size_t>(count_), contentAlignment)));
    try {
        read({content.get(), static_cast<std::size_t>(count_)}, 0);
        content_ = std::move(content);
        whole_ = {content_.get(), static_cast<std::size_t>(count_)};
    } catch (const std::exception&) {
        // Shorter than its status said: reads go to the file and fail where it ends.
    }
}

void CFBFileByteSource::read(std::span<std::uint8_t> into, std::int64_t at) const {
    if (!whole_.empty()) {
        if (at < 0 || at > count_ || static_cast<std::uint64_t>(count_ - at) < into.size())
            throwCFBFailure(CFBFailure::truncated);
        if (!into.empty()) std::memcpy(into.data(), whole_.data() + at, into.size());
        return;
    }
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t n = ::pread(fd_, into.data() + done, into.size() - done,
                                  static_cast<off_t>(at + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throwCFBFailure(CFBFailure::truncated);
        done += static_cast<std::size_t>(n);
    }
}

} // namespace morvane
