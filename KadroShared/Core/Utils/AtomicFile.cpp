#include "KadroShared/Core/Utils/AtomicFile.h"

#include "KadroShared/Core/Utils/UTF8Scalars.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kadro {
namespace {

constexpr std::size_t maxNameBytes = 255;
constexpr std::string_view uniquePart = ".XXXXXX";

std::error_code errorOf(int code) {
    return {code, std::system_category()};
}

fs::path folderOf(const fs::path& target) {
    return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

// ".<stem>.XXXXXX<extension>", the stem cut at a character boundary when the name would not fit.
std::string temporaryName(const fs::path& target) {
    std::string extension = target.extension().string();
    if (extension.size() > 32) extension.clear();
    std::string stem = target.filename().string();
    stem.resize(stem.size() - extension.size());
    const std::size_t room = maxNameBytes - 1 - uniquePart.size() - extension.size();
    stem.resize(UTF8Scalars::prefixLength(stem, room));
    return "." + stem + std::string(uniquePart) + extension;
}

} // namespace

void AtomicFile::flushFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fsync(fd) != 0 && errno != EINVAL) error = errno; // some file systems cannot sync a folder
        ::close(fd);
    }
    if (error != 0)
        throw fs::filesystem_error("cannot flush the folder after the rename", folder, errorOf(error));
}

namespace {

// The process's umask, read without changing it (umask() would race with other threads); when it
// cannot be read, the strictest one.
mode_t processUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
    return 0077;
}

} // namespace

AtomicFile::AtomicFile(fs::path target, std::optional<mode_t> mode) : target_(std::move(target)), mode_(mode) {
    const fs::path folder = folderOf(target_);
    const std::string name = temporaryName(target_);
    std::string pattern = (folder / name).string();
    const auto suffixLength = static_cast<int>(name.size() - name.rfind(uniquePart) - uniquePart.size());
    fd_ = ::mkostemps(pattern.data(), suffixLength, O_CLOEXEC);
    if (fd_ < 0) throw fs::filesystem_error("cannot create a temporary file", folder, errorOf(errno));
    temporary_ = pattern;
}

AtomicFile::AtomicFile(fs::path target, mode_t mode, const std::string& temporaryName)
    : target_(std::move(target)), mode_(mode) {
    const fs::path temporary = folderOf(target_) / temporaryName;
    fd_ = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) throw fs::filesystem_error("cannot create a temporary file", temporary, errorOf(errno));
    temporary_ = temporary;
}

AtomicFile::~AtomicFile() {
    if (!committed_) discard();
}

void AtomicFile::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void AtomicFile::fail(const char* what, int error) {
    const fs::path temporary = temporary_;
    discard();
    throw fs::filesystem_error(what, target_, temporary, errorOf(error));
}

void AtomicFile::append(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) fail("the file is no longer open for writing", EBADF);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write the file", n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
}

void AtomicFile::append(std::string_view text) {
    append(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::size_t AtomicFile::appendFrom(int source, std::int64_t at, std::size_t count) {
    if (fd_ < 0) fail("the file is no longer open for writing", EBADF);
    auto offset = static_cast<off_t>(at);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::copy_file_range(source, &offset, fd_, nullptr, count - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return done + appendRead(source, offset, count - done);
        if (n < 0) fail("cannot copy into the file", errno);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// The same through a buffer, for files the kernel cannot copy between.
std::size_t AtomicFile::appendRead(int source, off_t at, std::size_t count) {
    std::vector<std::uint8_t> buffer(std::min<std::size_t>(count, std::size_t(1) << 20));
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(source, buffer.data(), std::min(buffer.size(), count - done),
                                  at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot read what is copied into the file", errno);
        if (n == 0) break;
        append(std::span(buffer.data(), static_cast<std::size_t>(n)));
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void AtomicFile::commit(Flush flush) {
    if (committed_ || temporary_.empty()) fail("the file was already committed or discarded", EINVAL);
    if (::close(fd_) != 0) {
        fd_ = -1;
        fail("cannot write the file", errno);
    }
    // Opened again by name: another writer may have filled it.
    fd_ = ::open(temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) fail("cannot open the temporary file", errno);
    struct stat status {};
    if (::fstat(fd_, &status) != 0) fail("cannot open the temporary file", errno);
    if (!S_ISREG(status.st_mode)) fail("the temporary file is not a regular file", EINVAL);
    if (::fchmod(fd_, mode_.value_or(0666 & ~processUmask())) != 0 || ::fsync(fd_) != 0)
        fail("cannot flush the file", errno);
    ::close(fd_);
    fd_ = -1;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail("cannot replace the file", errno);
    committed_ = true;
    if (flush == Flush::contentAndName) flushFolder(folderOf(target_));
}

void AtomicFile::commit(const fs::path& target, Flush flush) {
    if (folderOf(target) != folderOf(target_)) fail("the new name is in another folder", EXDEV);
    target_ = target;
    commit(flush);
}

void AtomicFile::write(const fs::path& target, std::span<const std::uint8_t> bytes, std::optional<mode_t> mode) {
    write(
        target, [bytes](const Sink& sink) { sink(bytes); }, mode);
}

void AtomicFile::write(const fs::path& target, std::string_view text, std::optional<mode_t> mode) {
    write(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), mode);
}

void AtomicFile::write(const fs::path& target, const std::function<void(const Sink&)>& produce,
                       std::optional<mode_t> mode) {
    AtomicFile file(target, mode);
    produce([&file](std::span<const std::uint8_t> bytes) { file.append(bytes); });
    file.commit();
}

} // namespace kadro
