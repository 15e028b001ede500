/*
 * Brings a model folder's files into memory, with the checks made on the way in. A name is
 * resolved to a real path and compared with the folder's real path, then opened, measured on the
 * open descriptor and read up to that size. The checked variant passes the expected size as the
 * limit, so a larger file is refused before any of it is read. Refusals leave through one helper,
 * as an exception with the folder and a reason.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinModelFile.h"

#include "KadroApp/Classification/Kelvrin/KelvrinError.h"
#include "KadroShared/Core/Coding/HexText.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "NorviRenameKit/Internal/Sha256.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace kadro {

namespace {

// Owns the descriptor, so a throw after a successful open still closes it; the -1 of a failed open
// is left alone. Not to be copied, since both copies would close the same number.
struct ModelFileDescriptor {
    int fd = -1;
    ~ModelFileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

[[noreturn]] void refuseModel(const std::filesystem::path& folder, std::string reason) {
    throw KelvrinError::modelUnloadable(folder, std::move(reason));
}

// The file's real path, which must lie inside the folder's real path.
std::filesystem::path resolvedInside(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    const auto root = std::filesystem::canonical(folder, ec);
    if (ec) refuseModel(folder, "the folder cannot be read: " + ec.message());
    // canonical follows symbolic links on both sides, so a link in the folder shows its real
    // target to the test below.
    const auto file = std::filesystem::canonical(root / name, ec);
    if (ec) refuseModel(folder, "\"" + name + "\" cannot be read: " + ec.message());
    // The added "/" keeps siblings out: for the root /m/a, the file /m/ab/x starts with "/m/a" but
    // not with "/m/a/".
    if (!file.string().starts_with(root.string() + "/"))
        refuseModel(folder, "\"" + name + "\" lies outside the folder");
    return file;
}

} // namespace

bool KelvrinModelFile::isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string KelvrinModelFile::read(const std::filesystem::path& folder, const std::string& name,
                                   std::uintmax_t largest) {
    const auto path = resolvedInside(folder, name);
    // O_NONBLOCK keeps open from waiting for a writer when the name is a FIFO; the regular-file
    // test then refuses it.
    ModelFileDescriptor d{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (d.fd < 0) refuseModel(folder, "\"" + name + "\" cannot be opened: " + std::strerror(errno));
    struct stat info {};
    if (::fstat(d.fd, &info) != 0 || !S_ISREG(info.st_mode))
        refuseModel(folder, "\"" + name + "\" is not a regular file");
    if (std::uintmax_t(info.st_size) > largest)
        refuseModel(folder, "\"" + name + "\" is larger than " + decimalText(largest) + " bytes");
    std::string bytes(std::size_t(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto n = ::read(d.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) refuseModel(folder, "\"" + name + "\" cannot be read: " + std::strerror(errno));
        // The file became shorter after fstat; the resize below drops the zero bytes that were not
        // filled.
        if (n == 0) break;
        done += std::size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

std::string KelvrinModelFile::readChecked(const std::filesystem::path& folder, const std::string& name,
                                          std::uint64_t bytes, const std::string& sha256) {
    auto data = read(folder, name, bytes);
    // The limit given to read bounds the size only from above, so a shorter file gets this far.
    if (data.size() != bytes)
        refuseModel(folder, "\"" + name + "\" holds " + decimalText(data.size()) + " bytes, not " +
                                decimalText(bytes));
    const auto digest = norvi::rename::sha256(data);
    if (lowerHex(std::span<const std::uint8_t>(digest)) != sha256)
        refuseModel(folder, "the SHA-256 of \"" + name + "\" does not match the manifest");
    return data;
}

} // namespace kadro
