/*
 * Keeps one compiled buffer per cache folder, in a file named after a digest prefix and the format
 * number. A different prefix or format number gives a different name, so store clears away cache
 * files with other names after a successful write. Failures to find a folder or read a file come
 * back as an empty result.
 */
#include "NorviRenameKit/Internal/KBCache.h"

#include "KadroShared/Core/Coding/HexText.h"
#include "KadroShared/Core/Utils/AtomicFile.h"
#include "NorviRenameKit/Internal/KBBinaryFormat.h"

#include <algorithm>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace norvi::rename {

namespace fs = std::filesystem;

namespace {

// An empty or relative XDG_CACHE_HOME is ignored; HOME comes next, then the home folder in the
// user database.
std::optional<fs::path> userCachesDirectory() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg);
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache";
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return fs::path(pw->pw_dir) / ".cache";
    return std::nullopt;
}

bool isCacheFileName(const std::string& name) {
    return name.starts_with("kb-") && name.ends_with(".bin");
}

// Deletes siblings that match the cache naming pattern, sparing the one just written and unrelated
// files; a failed removal is passed over.
void sweep(const fs::path& keep) {
    std::error_code ec;
    fs::directory_iterator it(keep.parent_path(), ec);
    if (ec) return;
    const std::string kept = keep.filename().string();
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name == kept || !isCacheFileName(name)) continue;
        std::error_code ignored;
        fs::remove(entry.path(), ignored); // never recursive
    }
}

} // namespace

std::optional<fs::path> KBCache::defaultDirectory() {
    auto caches = userCachesDirectory();
    if (!caches) return std::nullopt;
    fs::path dir = *caches / "NorviRenameKit";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The directory test decides, not the error from creation, so an existing folder is accepted
    // and a plain file is not.
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    return dir;
}

fs::path KBCache::fileURL(std::span<const std::uint8_t> sha256, const fs::path& directory) {
    // A digest shorter than 8 bytes is used whole; 8 bytes give 16 hex digits.
    std::string name = "kb-" + kadro::lowerHex(sha256.first(std::min<std::size_t>(sha256.size(), 8)));
    name += "-fmt" + std::to_string(KBBinaryFormat::formatNumber) + ".bin";
    return directory / name;
}

void KBCache::store(const Bytes& buffer, const fs::path& location) {
    try {
        kadro::AtomicFile::write(location, buffer, 0600);
    } catch (const fs::filesystem_error&) {
        return; // a cache that cannot be written is only slower
    }
    // Reached after a successful write only, so a failed one leaves the older files in place.
    sweep(location);
}

std::optional<Bytes> KBCache::read(const fs::path& location) {
    // Non-blocking so that a FIFO under the name cannot stall us; it fails the regular-file test.
    int fd = ::open(location.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    Bytes out;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::uint64_t>(info.st_size) <= std::numeric_limits<std::uint32_t>::max();
    // The size is just a hint for the reservation; the loop below reads until end of file and
    // applies the limit again.
    if (ok) out.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[65536];
    while (ok) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        // The file may grow while we read: a compiled buffer never exceeds 4 GiB.
        if (out.size() + static_cast<std::size_t>(n) > std::numeric_limits<std::uint32_t>::max()) ok = false;
        else out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return out;
}

} // namespace norvi::rename
