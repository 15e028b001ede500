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

// The fields the format fixes: the byte order mark, a major version that matches the sector size
// (3 with 512-byte sectors, 4 with 4096), 64-byte mini sectors, and no directory sector count in
// a version 3 file. A file that breaks any is damaged: read on, it would give another file's streams.
void requireFormatFields(const std::uint8_t* p) {
    const auto major = loadU16LE(p + 26);
    const auto sectorShift = loadU16LE(p + 30);
    const bool versionFits = (major == 3 && sectorShift == 9) || (major == 4 && sectorShift == 12);
    if (loadU16LE(p + 28) != 0xFFFE || !versionFits || loadU16LE(p + 32) != 6 || (major == 3 && loadU32LE(p + 40) != 0))
        throwCFBFailure(CFBFailure::badHeader);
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
    requireFormatFields(p);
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
