#include "Morvane/CFB/CFBFileByteSource.h"
#include "Morvane/CFB/CFBError.h"
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

// Whole-file buffers start on a page boundary, as the kernel's own copy of the file does: its copy
// into a buffer a few bytes past a boundary runs several times slower on some processors. The
// last buffer given back is kept for the next file read, so that reading file after file neither
// maps nor clears fresh pages each time (mapped afresh, a 38 MB file's buffer cost the daemon's
// read of it 11 ms more).
class SpareContent {
public:
    static constexpr std::align_val_t alignment{4096};
    static constexpr auto keptLimit = static_cast<std::size_t>(CFBFileByteSource::wholeFileLimit);
    static constexpr std::size_t granule = 64u << 10;

    // The one kept for the process; never destroyed, so that a source may go at any time.
    static SpareContent& shared() {
        static auto* const spare = new SpareContent;
        return *spare;
    }

    // A buffer of at least `size` bytes; its capacity in `capacity`.
    std::uint8_t* take(std::size_t size, std::size_t& capacity) {
        {
            const std::lock_guard lock(mutex_);
            if (bytes_ && capacity_ >= size) {
                capacity = std::exchange(capacity_, 0);
                return std::exchange(bytes_, nullptr);
            }
        }
        capacity = (size + granule - 1) / granule * granule;
        return static_cast<std::uint8_t*>(::operator new[](capacity, alignment));
    }
    // Keeps the larger of the kept buffer and `bytes`, within the limit.
    void give(std::uint8_t* bytes, std::size_t capacity) {
        if (capacity <= keptLimit) {
            const std::lock_guard lock(mutex_);
            if (!bytes_ || capacity_ < capacity) {
                std::swap(bytes, bytes_);
                capacity_ = capacity;
            }
        }
        if (bytes) ::operator delete[](bytes, alignment);
    }

private:
    std::mutex mutex_;
    std::uint8_t* bytes_ = nullptr;
    std::size_t capacity_ = 0;
};

} // namespace

void CFBFileByteSource::ReturnContent::operator()(std::uint8_t* bytes) const {
    SpareContent::shared().give(bytes, capacity);
}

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
    ReturnContent giveBack{};
    std::uint8_t* const bytes = SpareContent::shared().take(static_cast<std::size_t>(count_), giveBack.capacity);
    std::unique_ptr<std::uint8_t[], ReturnContent> content(bytes, giveBack);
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
