#pragma once
#include "Morvane/CFB/Bytes.h"
#include <cstddef>
#include <cstdint>

namespace morvane {

// A little-endian cursor over a byte array between a start and an end bound. A read that would
// pass the end bound throws `truncated` and leaves the position unchanged.
class ByteReader {
public:
    explicit ByteReader(Bytes bytes);
    ByteReader(Bytes bytes, std::size_t start, std::size_t end);

    std::uint16_t readU16();
    std::uint32_t readU32();
    std::uint64_t readU64();
    Bytes readBytes(std::size_t n);

    std::size_t position() const { return position_; }
    std::size_t start() const { return start_; }
    std::size_t end() const { return end_; }
    std::size_t remaining() const { return end_ - position_; }

private:
    const std::uint8_t* take(std::size_t n);

    Bytes bytes_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::size_t position_ = 0;
};

// Little-endian loads from a buffer the caller has bounds-checked.
std::uint16_t loadU16LE(const std::uint8_t* p);
std::uint32_t loadU32LE(const std::uint8_t* p);
std::uint64_t loadU64LE(const std::uint8_t* p);
// Big-endian, and either order by flag.
std::uint32_t loadU32BE(const std::uint8_t* p);
inline std::uint32_t loadU32(const std::uint8_t* p, bool bigEndian) { return bigEndian ? loadU32BE(p) : loadU32LE(p); }
void storeU16LE(std::uint8_t* p, std::uint16_t value);
void storeU32LE(std::uint8_t* p, std::uint32_t value);
void storeU64LE(std::uint8_t* p, std::uint64_t value);

} // namespace morvane
