#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kadro::plist {

// Deepest nesting of arrays and dictionaries read or written.
inline constexpr int maxDepth = 512;

// Reads a binary property list ("bplist00") into a JSON value, exactly: dates to the microsecond,
// texts with any character, 128-bit integers that fit 64 bits. Every offset, count and reference is
// checked against the input; cycles, deep nesting and reference bombs fail with DecodingError, and
// so does a value whose decoded size is out of all proportion to the input (objects shared by many
// references count once per reference).
class BinaryPropertyListReader {
public:
    BinaryPropertyListReader(const std::uint8_t* bytes, std::size_t size);

    static bool isBinary(const std::uint8_t* bytes, std::size_t size);

    Json read();

private:
    struct Span {
        std::size_t start;
        std::uint64_t count;
    };

    Json object(std::uint64_t index, int depth);
    Json scalar(std::uint8_t marker, std::size_t pos);
    Json integer(std::uint8_t info, std::size_t pos) const;
    Json real(std::uint8_t info, std::size_t pos) const;
    Json date(std::size_t pos) const;
    Json asciiText(const Span& span);
    Json utf16Text(const Span& span);
    Json array(const Span& refs, int depth);
    Json dictionary(const Span& refs, int depth);

    Span counted(std::uint8_t info, std::size_t pos) const;
    std::uint64_t offsetOf(std::uint64_t index) const;
    std::uint64_t reference(std::size_t pos) const;
    std::uint64_t bigEndian(std::size_t pos, std::size_t width) const;
    // Fails unless `count` items of `width` bytes from `pos` lie inside the object area.
    void need(std::size_t pos, std::uint64_t count, std::uint64_t width = 1) const;
    // Takes `bytes` of decoded size from the budget; fails once it is spent.
    void charge(std::uint64_t bytes);

    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t objectsEnd_ = 0;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
    std::uint64_t offsetTable_ = 0;
    std::vector<bool> onPath_;
    std::uint64_t budget_ = 0;        // object references
    std::uint64_t decodedBudget_ = 0; // bytes of decoded texts and data, plus a share per object
};

} // namespace kadro::plist
