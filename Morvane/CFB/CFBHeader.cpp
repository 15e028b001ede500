#include "Morvane/CFB/CFBHeader.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/CFBError.h"
#include <algorithm>

namespace morvane {
namespace {

constexpr std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// 2^shift, or 0 when the result does not fit a signed 64-bit size.
std::int64_t sizeFromShift(std::uint16_t shift) {
    return shift >= 63 ? 0 : std::int64_t{1} << shift;
}

} // namespace

CFBHeader::CFBHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < byteCount) throwCFBFailure(CFBFailure::truncated);
    if (!std::equal(std::begin(signature), std::end(signature), bytes.begin()))
        throwCFBFailure(CFBFailure::notCFB);
    const std::uint8_t* p = bytes.data();
    sectorSize = sizeFromShift(loadU16LE(p + 30));
    if (sectorSize != 512 && sectorSize != 4096) throwCFBFailure(CFBFailure::badHeader);
    miniSectorSize = sizeFromShift(loadU16LE(p + 32));
    fatSectorCount = loadU32LE(p + 44);
    firstDirSector = loadU32LE(p + 48);
    miniStreamCutoff = loadU32LE(p + 56);
    firstMiniFATSector = loadU32LE(p + 60);
    miniFATSectorCount = loadU32LE(p + 64);
    firstDIFATSector = loadU32LE(p + 68);
    difatSectorCount = loadU32LE(p + 72);
    for (std::size_t i = 0; i < headerDIFATCount; ++i)
        headerDIFAT[i] = loadU32LE(p + 76 + 4 * i);
}

} // namespace morvane
