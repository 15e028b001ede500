#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/CFBError.h"
#include <algorithm>

namespace morvane {

ByteReader::ByteReader(Bytes bytes) : ByteReader(std::move(bytes), 0, SIZE_MAX) {}

ByteReader::ByteReader(Bytes bytes, std::size_t start, std::size_t end) : bytes_(std::move(bytes)) {
    end_ = std::min(end, bytes_.size());
    start_ = std::min(start, end_);
    position_ = start_;
}

const std::uint8_t* ByteReader::take(std::size_t n) {
    if (n > end_ - position_) throwCFBFailure(CFBFailure::truncated);
    const std::uint8_t* p = bytes_.data() + position_;
    position_ += n;
    return p;
}

std::uint16_t ByteReader::readU16() {
    return loadU16LE(take(2));
}
std::uint32_t ByteReader::readU32() {
    return loadU32LE(take(4));
}
std::uint64_t ByteReader::readU64() {
    return loadU64LE(take(8));
}

Bytes ByteReader::readBytes(std::size_t n) {
    const std::uint8_t* p = take(n);
    return Bytes(p, p + n);
}

std::uint16_t loadU16LE(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t loadU32LE(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t loadU32BE(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint64_t loadU64LE(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(loadU32LE(p)) | (static_cast<std::uint64_t>(loadU32LE(p + 4)) << 32);
}

void storeU16LE(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

void storeU32LE(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void storeU64LE(std::uint8_t* p, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace morvane
