/*
 * Decodes little-endian integers and byte runs from a buffer the reader owns; each read goes
 * through `take`, which checks the bound and advances.
 */
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/CFBError.h"
#include <algorithm>

namespace morvane {

ByteReader::ByteReader(Bytes bytes) : ByteReader(std::move(bytes), 0, SIZE_MAX) {}

ByteReader::ByteReader(Bytes bytes, std::size_t start, std::size_t end) : bytes_(std::move(bytes)) {
    // The end is clamped before the start, so start_ <= position_ <= end_ holds even for reversed
    // bounds.
    end_ = std::min(end, bytes_.size());
    start_ = std::min(start, end_);
    position_ = start_;
}

const std::uint8_t* ByteReader::take(std::size_t n) {
    // Comparing with the difference avoids position_ + n, which could wrap for a huge n.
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

} // namespace morvane
