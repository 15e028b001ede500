/*
 * Maps a window of a logical stream onto the file ranges that hold it and overwrites those bytes
 * in place. A windowed write first narrows the pieces with rangesWithin, then passes them to
 * write, which checks their total length before touching the file. System failures surface as
 * AAFWriteError.
 */
#include "Morvane/Writing/StreamPatcher.h"
#include "Morvane/Writing/AAFWriteError.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace morvane {

StreamPatcher::StreamPatcher(const std::filesystem::path& url) {
    handle_ = ::open(url.c_str(), O_RDWR | O_CLOEXEC);
    if (handle_ < 0) throw AAFWriteError::unwritable(std::strerror(errno));
}

StreamPatcher::~StreamPatcher() {
    close();
}

void StreamPatcher::close() {
    if (handle_ >= 0) ::close(handle_);
    // Resetting the handle lets the destructor run after an explicit close without closing the
    // descriptor twice.
    handle_ = -1;
}

void StreamPatcher::write(std::span<const std::uint8_t> bytes, const std::vector<ByteRange>& to) {
    if (coveredLength(to) < bytes.size())
        throw AAFWriteError::unwritable("stream layout too short for the new value");
    if (handle_ < 0) throw AAFWriteError::unwritable("the output file is closed");
    std::size_t done = 0;
    for (const auto& range : to) {
        if (done == bytes.size()) break;
        const std::size_t count = std::min<std::uint64_t>(bytes.size() - done, range.size());
        for (std::size_t written = 0; written < count;) {
            // pwrite may accept fewer bytes than asked, so the loop resumes after the part already
            // written; an interrupted call is simply retried.
            const ssize_t n = ::pwrite(handle_, bytes.data() + done + written, count - written,
                                       static_cast<off_t>(range.lower + written));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw AAFWriteError::unwritable(n < 0 ? std::strerror(errno) : "nothing was written");
            written += static_cast<std::size_t>(n);
        }
        done += count;
    }
}

void StreamPatcher::writeWithinRanges(std::span<const std::uint8_t> bytes, std::uint64_t at,
                                      const std::vector<ByteRange>& of) {
    // A window running past the last piece yields ranges that are too short, so write throws
    // before changing any byte.
    write(bytes, rangesWithin(of, at, bytes.size()));
}

std::vector<ByteRange> rangesWithin(const std::vector<ByteRange>& pieces, std::uint64_t at,
                                    std::uint64_t count) {
    std::vector<ByteRange> out;
    const std::uint64_t end = at + count;
    std::uint64_t logical = 0;
    for (const auto& piece : pieces) {
        if (logical >= end) break;
        const std::uint64_t pieceEnd = logical + piece.size();
        const std::uint64_t a = std::max(logical, at);
        const std::uint64_t b = std::min(pieceEnd, end);
        // With pieces [100, 110) and [300, 310), a window at 8 of 4 bytes becomes [108, 110) and
        // [300, 302).
        if (a < b) out.push_back({piece.lower + (a - logical), piece.lower + (b - logical)});
        logical = pieceEnd;
    }
    return out;
}

std::uint64_t coveredLength(const std::vector<ByteRange>& ranges) {
    std::uint64_t total = 0;
    for (const auto& r : ranges)
        total += r.size();
    return total;
}

} // namespace morvane
