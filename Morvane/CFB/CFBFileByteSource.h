#pragma once
#include "Morvane/CFB/CFBByteSource.h"
#include <filesystem>
#include <memory>

namespace morvane {

// A file opened read-only; the size is taken once, at open time. A file of up to `wholeFileLimit`
// bytes is read into memory with one read, so later reads cost no system call; larger files are
// read where asked, with positional reads.
class CFBFileByteSource final : public CFBByteSource {
public:
    // Throws `truncated` when the file cannot be opened or its status read.
    explicit CFBFileByteSource(const std::filesystem::path& url);
    ~CFBFileByteSource() override;
    CFBFileByteSource(const CFBFileByteSource&) = delete;
    CFBFileByteSource& operator=(const CFBFileByteSource&) = delete;

    static constexpr std::int64_t wholeFileLimit = 64LL << 20;

    std::int64_t count() const override { return count_; }
    void read(std::span<std::uint8_t> into, std::int64_t at) const override;
    std::span<const std::uint8_t> contents() const override {
        if (!content_) return {};
        return {content_.get(), static_cast<std::size_t>(count_)};
    }

private:
    std::int64_t count_ = 0;
    int fd_ = -1;
    std::unique_ptr<std::uint8_t[]> content_; // the whole file, when it was small enough to read at once
};

} // namespace morvane
