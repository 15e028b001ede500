#pragma once
#include "Morvane/CFB/CFBByteSource.h"
#include <filesystem>
#include <memory>

namespace morvane {

// A file opened read-only; the size is taken once, at open time. A file of up to `wholeFileLimit`
// bytes is read into memory with one read, so later reads cost no system call (the last buffer
// freed is kept for the next such read, on a page boundary); a larger file is
// read where asked, with positional reads, so one cut short by another program while it is open
// fails the read that finds its end (a mapping would end the process there instead).
class CFBFileByteSource final : public CFBByteSource {
public:
    // Throws `truncated` when the file cannot be opened or its status read.
    explicit CFBFileByteSource(const std::filesystem::path& url);
    ~CFBFileByteSource() override;
    CFBFileByteSource(const CFBFileByteSource&) = delete;
    CFBFileByteSource& operator=(const CFBFileByteSource&) = delete;

    // Sessions of 8,000 clips with their sources linked take some 38 MB.
    static constexpr std::int64_t wholeFileLimit = 64LL << 20;

    std::int64_t count() const override { return count_; }
    void read(std::span<std::uint8_t> into, std::int64_t at) const override;
    std::span<const std::uint8_t> contents() const override { return whole_; }

private:
    // Gives the whole file's buffer back for the next file read, when the source goes.
    struct ReturnContent {
        std::size_t capacity;
        void operator()(std::uint8_t* bytes) const;
    };

    void readWhole();

    std::int64_t count_ = 0;
    int fd_ = -1;
    std::unique_ptr<std::uint8_t[], ReturnContent> content_; // the whole file, when it was small enough to read at once
    std::span<const std::uint8_t> whole_;     // `content_`'s bytes; empty when reads go to the file
};

} // namespace morvane
