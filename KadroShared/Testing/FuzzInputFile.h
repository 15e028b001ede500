#pragma once
// A fuzzer's input as a file, for readers that take paths: one file in a private folder of its own,
// rewritten for each input and removed with the folder when the fuzzer ends normally.
#include "KadroShared/Testing/ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kadro::testing {

class FuzzInputFile {
public:
    explicit FuzzInputFile(const std::string& name) : path_(folder_ / name) {}

    // The file, now holding exactly `size` bytes of `data`.
    const std::filesystem::path& write(const std::uint8_t* data, std::size_t size) {
        std::FILE* out = std::fopen(path_.c_str(), "wb");
        if (!out) std::abort();
        if (size && std::fwrite(data, 1, size, out) != size) std::abort();
        if (std::fclose(out) != 0) std::abort();
        return path_;
    }

    const ScratchFolder& folder() const { return folder_; }

private:
    ScratchFolder folder_;
    std::filesystem::path path_;
};

} // namespace kadro::testing
