#pragma once
#include "Morvane/CFB/CFBByteSource.h"
#include <filesystem>

namespace morvane {

// A file opened read-only; the size is taken once, at open time.
class CFBFileByteSource final : public CFBByteSource {
public:
    // Throws `truncated` when the file cannot be opened or its status read.
    explicit CFBFileByteSource(const std::filesystem::path& url);
    ~CFBFileByteSource() override;
    CFBFileByteSource(const CFBFileByteSource&) = delete;
    CFBFileByteSource& operator=(const CFBFileByteSource&) = delete;

    std::int64_t count() const override { return count_; }
    void read(std::span<std::uint8_t> into, std::int64_t at) const override;

private:
    std::int64_t count_ = 0;
    int fd_ = -1;
};

} // namespace morvane
