#pragma once
#include "Morvane/CFB/Bytes.h"
#include <array>
#include <cstdint>
#include <span>

namespace morvane {

// The 512-byte header of a compound file.
struct CFBHeader {
    static constexpr std::size_t byteCount = 512;
    static constexpr std::size_t headerDIFATCount = 109;

    std::int64_t sectorSize = 512; // 512 or 4096
    std::int64_t miniSectorSize = 64;
    std::int64_t fatSectorCount = 0;
    std::uint32_t firstDirSector = 0;
    std::int64_t miniStreamCutoff = 4096;
    std::uint32_t firstMiniFATSector = 0;
    std::int64_t miniFATSectorCount = 0;
    std::uint32_t firstDIFATSector = 0;
    std::int64_t difatSectorCount = 0;
    std::array<std::uint32_t, headerDIFATCount> headerDIFAT{};

    CFBHeader() = default;
    // Parses the first 512 bytes; throws `truncated`, `notCFB` or `badHeader`.
    explicit CFBHeader(std::span<const std::uint8_t> bytes);

    bool operator==(const CFBHeader&) const = default;
};

// Sector numbers of 0xFFFFFFFB and above are never regular sectors.
inline constexpr std::uint32_t cfbMaxRegularSector = 0xFFFFFFFA;
inline constexpr std::uint32_t cfbDIFATSector = 0xFFFFFFFC;
inline constexpr std::uint32_t cfbFATSector = 0xFFFFFFFD;
inline constexpr std::uint32_t cfbEndOfChain = 0xFFFFFFFE;
inline constexpr std::uint32_t cfbFreeSector = 0xFFFFFFFF;
inline constexpr std::uint32_t cfbNoStream = 0xFFFFFFFF;

} // namespace morvane
