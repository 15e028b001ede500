#pragma once
// A fresh private folder (mkdtemp, mode 0700) for one test, removed with everything in it. Under the
// process's own temporary root it lies in the program's run folder, which goes even when the program
// is killed before the folder could be removed; under a root a test set (TMPDIR), directly there.
#include "KadroShared/Testing/RunFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace kadro::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (base() / "kadro-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // Give back any permission a test took away so that everything can be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes `content` to `file`, creating its folders.
    static void write(const std::filesystem::path& file, const std::string& content) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    static std::string contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static std::filesystem::path base() {
        const auto root = std::filesystem::temp_directory_path();
        const auto& run = RunFolder::get();
        return root == run.root() ? run.path() : root;
    }

    std::filesystem::path path_;
};

} // namespace kadro::testing
