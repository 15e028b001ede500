#pragma once
#include <filesystem>
#include <system_error>

namespace morvane {

// Throws the filesystem error of `what` failing on `file` with errno value `code`.
[[noreturn]] inline void throwFileError(const char* what, const std::filesystem::path& file, int code) {
    throw std::filesystem::filesystem_error(what, file, std::error_code(code, std::generic_category()));
}

} // namespace morvane
