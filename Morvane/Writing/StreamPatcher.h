#pragma once
#include "Morvane/CFB/Bytes.h"
#include <filesystem>
#include <span>
#include <vector>

namespace morvane {

// Positional writes into one file opened for updating, for one pass of patching.
class StreamPatcher final {
public:
    // Throws unwritable with the system's reason when the file cannot be opened for updating.
    explicit StreamPatcher(const std::filesystem::path& url);
    ~StreamPatcher();
    StreamPatcher(const StreamPatcher&) = delete;
    StreamPatcher& operator=(const StreamPatcher&) = delete;

    // Fills the file ranges in order with the bytes. Ranges too short for the bytes are refused
    // before anything is written.
    void write(std::span<const std::uint8_t> bytes, const std::vector<ByteRange>& to);
    // Writes the bytes at logical offset `at` of a stream whose pieces lie in `of`, in stream order.
    void writeWithinRanges(std::span<const std::uint8_t> bytes, std::uint64_t at,
                           const std::vector<ByteRange>& of);
    // Closes the file; a failure to close is ignored.
    void close();

private:
    int handle_ = -1;
};

// The file ranges that hold the logical window [at, at + count) of a stream laid out in `pieces`.
std::vector<ByteRange> rangesWithin(const std::vector<ByteRange>& pieces, std::uint64_t at,
                                    std::uint64_t count);
// Total bytes of a list of ranges.
std::uint64_t coveredLength(const std::vector<ByteRange>& ranges);

} // namespace morvane
