/*
 * Ties a folder and an environment variable to the lifetime of one object. The variable belongs to
 * the whole process, so objects that overlap in time must be destroyed in reverse order, or an
 * outdated value is put back.
 */
#pragma once
// Test helper: a fresh temporary folder, removed afterwards, with the cache home pointed into it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace norvi::rename::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string
        // and holds the real path only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "norvi-rename-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        // Must come before setenv, or the folder's own path would be saved as the old value.
        remember("XDG_CACHE_HOME", savedCacheHome_);
        ::setenv("XDG_CACHE_HOME", (path_ / "cache").c_str(), 1);
    }
    ~ScratchFolder() {
        restore("XDG_CACHE_HOME", savedCacheHome_);
        // With an error code, a failed removal is not thrown out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder and restore the variable a second time.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path cacheHome() const { return path_ / "cache"; }

    static void write(const std::filesystem::path& file, const std::string& content) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    // A file that cannot be opened reads as an empty string, just like an empty file.
    static std::string contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static void remember(const char* name, std::optional<std::string>& into) {
        if (const char* v = std::getenv(name)) into = v;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }

    std::filesystem::path path_;
    // Empty when the variable was not set, in which case restoring removes it again.
    std::optional<std::string> savedCacheHome_;
};

} // namespace norvi::rename::testing
