#include "Morvane/Extraction/OutputFile.h"

#include "Morvane/Extraction/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace morvane {

fs::path OutputFile::temporaryFor(const fs::path& file) {
    return file.parent_path() / (".part_" + file.filename().string());
}

void OutputFile::write(const fs::path& file, std::span<const std::uint8_t> bytes) {
    write(file, [bytes](const Sink& sink) { sink(bytes); });
}

namespace {

void writeAll(int fd, std::span<const std::uint8_t> bytes, const fs::path& temporary) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throwFileError("cannot write essence file", temporary, n < 0 ? errno : EIO);
        done += std::size_t(n);
    }
}

} // namespace

void OutputFile::write(const fs::path& file, const std::function<void(const Sink&)>& produce) {
    const auto temporary = temporaryFor(file);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) throwFileError("cannot create essence file", temporary, errno);
    try {
        produce([&](std::span<const std::uint8_t> bytes) { writeAll(fd, bytes, temporary); });
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        throwFileError("cannot write essence file", temporary, code);
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) {
        ::unlink(temporary.c_str());
        throw fs::filesystem_error("cannot publish essence file", temporary, file, error);
    }
}

std::string OutputFile::fittedName(std::string_view stem, std::string_view suffix) {
    // Room for the temporary prefix too.
    constexpr std::size_t maxName = 255 - 6;
    std::size_t keep = stem.size();
    if (keep + suffix.size() > maxName) {
        keep = suffix.size() >= maxName ? 0 : maxName - suffix.size();
        while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) --keep;
    }
    return std::string(stem.substr(0, keep)) + std::string(suffix);
}

bool OutputFile::publish(const fs::path& temporary, const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(temporary, error))) {
        fs::remove(temporary, error);
        return false;
    }
    fs::rename(temporary, file, error);
    if (!error) return true;
    fs::remove(temporary, error);
    return false;
}

} // namespace morvane
