#pragma once
#include "KadroShared/Core/Utils/ByteOrder.h"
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

using kadro::loadU16BE;
using kadro::loadU16LE;
using kadro::loadU32;
using kadro::loadU32BE;
using kadro::loadU32LE;
using kadro::loadU64LE;
using kadro::storeU16LE;
using kadro::storeU32LE;
using kadro::storeU64LE;

} // namespace morvane
