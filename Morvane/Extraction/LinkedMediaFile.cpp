/*
 * Opens a media file by path, tells from its first bytes whether it is a WAV, AIFF or MXF
 * container, and copies it out on request. The checks in open run on the resolved path and then on
 * the descriptor itself, which the new object keeps, so a later copy reads the very file that was
 * checked even if the path has since been replaced. Reads give explicit offsets and never move the
 * descriptor's position, so a copy can be repeated. Each object is the sole owner of its
 * descriptor, and -1 marks one that has been moved from.
 */
#include "Morvane/Extraction/LinkedMediaFile.h"

#include "Morvane/Domain/EmbeddedAudioFormat.h"
#include "Morvane/Extraction/ExtractionCancelled.h"
#include "Morvane/Extraction/FileError.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace morvane {
namespace {

// Enough of a head to hold the format chunk of any ordinary WAV or AIFF file.
constexpr std::size_t headSize = 64 * 1024;

// Expects a resolved path, as it only compares text. The separator test keeps look-alikes out:
// "/dev" and "/dev/null" match, "/development/a.wav" does not.
bool underPseudoFileSystem(const fs::path& path) {
    for (const std::string_view root : {"/proc", "/sys", "/dev"}) {
        const auto text = path.native();
        if (text == root || (text.starts_with(root) && text.size() > root.size() && text[root.size()] == '/'))
            return true;
    }
    return false;
}

// A read error ends the loop just as the end of the file does, so the result is merely shorter,
// perhaps empty, and kindOf then finds no tag in it.
Bytes readHead(int fd) {
    Bytes head(headSize);
    std::size_t done = 0;
    while (done < head.size()) {
        const auto n = ::pread(fd, head.data() + done, head.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    head.resize(done);
    return head;
}

bool startsWith(const Bytes& bytes, std::size_t at, std::string_view tag) {
    return bytes.size() >= at + tag.size() && std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

} // namespace

std::optional<LinkedMediaFile::Kind> LinkedMediaFile::kindOf(const Bytes& head) {
    if ((startsWith(head, 0, "RIFF") || startsWith(head, 0, "RF64") || startsWith(head, 0, "BW64")) &&
        startsWith(head, 8, "WAVE"))
        return Kind::wave;
    // Three letters are compared so that both AIFF and AIFC forms match.
    if (startsWith(head, 0, "FORM") && startsWith(head, 8, "AIF")) return Kind::aiff;
    // The key of an MXF partition pack.
    static constexpr std::array<std::uint8_t, 12> partitionKey{0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05,
                                                               0x01, 0x01, 0x0D, 0x01, 0x02, 0x01};
    // The size test must come first, since std::equal would read past the end of a shorter head.
    if (head.size() >= partitionKey.size() && std::equal(partitionKey.begin(), partitionKey.end(), head.begin()))
        return Kind::mxf;
    return std::nullopt;
}

std::optional<LinkedMediaFile> LinkedMediaFile::open(const fs::path& path) {
    if (path.empty()) return std::nullopt;
    std::error_code error;
    // Links are resolved before the folder check, so a link in an ordinary folder that leads into
    // /dev is judged by its target. A path that does not exist fails here.
    const auto resolved = fs::canonical(path, error);
    if (error || underPseudoFileSystem(resolved)) return std::nullopt;
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    // The type is asked of the open descriptor, not of the path, so it describes the file that
    // will be read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const auto head = readHead(fd);
    const auto kind = kindOf(head);
    if (!kind) {
        ::close(fd);
        return std::nullopt;
    }
    // Stays empty for MXF, and a WAV or AIFF head that yields no format still opens, only without
    // a sample rate.
    std::optional<EmbeddedAudioFormat> format;
    if (*kind == Kind::wave) format = EmbeddedAudioFormat::parseWAVE(head);
    if (*kind == Kind::aiff) format = EmbeddedAudioFormat::parseAIFF(head);
    return LinkedMediaFile(fd, resolved, *kind,
                           format ? std::optional<std::int64_t>(format->sampleRate) : std::nullopt);
}

LinkedMediaFile::LinkedMediaFile(LinkedMediaFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), kind_(other.kind_),
      sampleRate_(other.sampleRate_) {}

LinkedMediaFile& LinkedMediaFile::operator=(LinkedMediaFile&& other) noexcept {
    // Without this test a self-move would close the descriptor the object is about to keep.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        kind_ = other.kind_;
        sampleRate_ = other.sampleRate_;
    }
    return *this;
}

LinkedMediaFile::~LinkedMediaFile() {
    if (fd_ >= 0) ::close(fd_);
}

void LinkedMediaFile::copyTo(const fs::path& destination, const kadro::CancelToken& cancel) const {
    // With O_NOFOLLOW a symbolic link at the destination makes the open fail instead of being
    // written through.
    const int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (out < 0) throwFileError("cannot create media copy", destination, errno);
    std::array<std::uint8_t, 1 << 16> buffer{};
    off_t offset = 0;
    for (;;) {
        if (cancel.isCancelled()) {
            ::close(out);
            throwCancelled();
        }
        auto n = ::pread(fd_, buffer.data(), buffer.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved before the close, which may overwrite errno.
            const int code = errno;
            ::close(out);
            throwFileError("cannot read linked media", path_, code);
        }
        if (n == 0) break;
        offset += n;
        // A write may take less than it was given: if 40000 of 65536 bytes go out, the next round
        // starts at 40000 with 25536 left.
        for (ssize_t done = 0; done < n;) {
            const auto written = ::write(out, buffer.data() + done, std::size_t(n - done));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                const int code = written < 0 ? errno : EIO;
                ::close(out);
                throwFileError("cannot write media copy", destination, code);
            }
            done += written;
        }
    }
    // Some file systems report a failed write only at close, so the copy counts as done only when
    // this succeeds.
    if (::close(out) != 0) throwFileError("cannot write media copy", destination, errno);
}

} // namespace morvane
