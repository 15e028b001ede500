#pragma once
// The permission bits of a file, folder or socket (of a symbolic link itself); 0 when nothing is there.
#include <filesystem>
#include <sys/stat.h>

namespace kadro::testing {

inline mode_t fileMode(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

} // namespace kadro::testing
