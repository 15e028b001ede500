#include "Kadro2PanelDaemon/Account/Backend/PanelSharedSessionStorage.h"

#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Utils/AtomicFile.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kadro {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view valueExtension = ".json";
constexpr std::size_t uuidLength = 36;

std::error_code errorOf(int code) {
    return {code, std::system_category()};
}

[[noreturn]] void failWrite(const fs::path& file) {
    throw fs::filesystem_error("cannot write the session value", file,
                               std::make_error_code(std::errc::io_error));
}

// Creates the missing folders of `folder`, parents first, each with 0700.
void makeFolders(const fs::path& folder) {
    struct stat status {};
    if (folder.empty() || ::lstat(folder.c_str(), &status) == 0) return;
    if (folder.has_relative_path() && folder.parent_path() != folder) makeFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw fs::filesystem_error("cannot create the session folder", folder, errorOf(errno));
}

// The folder as a real folder of ours with mode 0700; a link or another user's folder is refused.
void secureFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw fs::filesystem_error("the session folder is not a folder of ours", folder, errorOf(errno));
    struct stat status {};
    int error = ::fstat(fd, &status) != 0 ? errno : 0;
    if (error == 0 && status.st_uid != ::geteuid()) error = EPERM;
    if (error == 0 && (status.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) error = errno;
    ::close(fd);
    if (error != 0)
        throw fs::filesystem_error("the session folder is not a folder of ours", folder, errorOf(error));
}

bool isSecureFolder(const fs::path& folder) {
    try {
        secureFolder(folder);
        return true;
    } catch (const fs::filesystem_error&) {
        return false;
    }
}

// "." + a value file's name + "." + a UUID: what store() writes before the rename.
bool isTemporaryName(const std::string& name) {
    if (name.size() < 1 + valueExtension.size() + 1 + uuidLength || name.front() != '.') return false;
    const std::size_t dot = name.size() - uuidLength - 1;
    return name[dot] == '.' && std::string_view(name).substr(0, dot).ends_with(valueExtension) &&
           Uuid::parse(std::string_view(name).substr(dot + 1)).has_value();
}

bool keepsScalar(UChar32 scalar) {
    if (scalar == '-' || scalar == '_' || scalar == '.') return true;
    return scalar >= 0 && (U_GET_GC_MASK(scalar) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

} // namespace

fs::path PanelSharedSessionStorage::defaultDirectory() {
    return applicationSupportRoot() / "Norvi" / "PanelSession";
}

PanelSharedSessionStorage::PanelSharedSessionStorage(fs::path directory) : directory_(std::move(directory)) {
    sweepTemporaries();
}

std::string PanelSharedSessionStorage::fileName(std::string_view key) {
    std::string name;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(key.data());
    const auto length = static_cast<std::int32_t>(key.size());
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t start = at;
        UChar32 scalar = 0;
        U8_NEXT(bytes, at, length, scalar);
        if (keepsScalar(scalar))
            name.append(key.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
        else
            name.push_back('_');
    }
    return name + std::string(valueExtension);
}

fs::path PanelSharedSessionStorage::url(std::string_view key) const {
    return directory_ / fileName(key);
}

void PanelSharedSessionStorage::store(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    makeFolders(directory_);
    secureFolder(directory_);
    const fs::path file = url(key);
    const std::string temporary = "." + file.filename().string() + "." + Uuid::random().text();
    try {
        AtomicFile writer(file, 0600, temporary);
        writer.append(value);
        writer.commit();
    } catch (const fs::filesystem_error&) {
        failWrite(file);
    }
}

std::optional<std::string> PanelSharedSessionStorage::retrieve(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (!isSecureFolder(directory_)) return std::nullopt;
    const int fd = ::open(url(key).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string value;
    char buffer[8192];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) value.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    if (n < 0) return std::nullopt;
    return value;
}

void PanelSharedSessionStorage::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (isSecureFolder(directory_)) ::unlink(url(key).c_str());
}

void PanelSharedSessionStorage::sweepTemporaries() const {
    std::lock_guard lock(mutex_);
    if (!isSecureFolder(directory_)) return;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(directory_, error))
        if (isTemporaryName(entry.path().filename().string())) ::unlink(entry.path().c_str());
}

} // namespace kadro
