#pragma once
// A compound file image made by CFBFixtureBuilder, where its parts lie, and the damage that tests
// do to it.
#include "Morvane/CFB/Bytes.h"
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace morvane::testing {

inline constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;

// Where one stored object went: its directory entry and its chain (regular or mini sectors).
struct FixturePlacement {
    std::uint32_t entry = 0;
    bool isStorage = false;
    bool inMiniStream = false;
    std::vector<std::uint32_t> chain;
};

struct FixtureLayout {
    std::uint32_t sectorSize = 512;
    std::vector<std::uint32_t> fatSectors;
    std::vector<std::uint32_t> difatSectors;
    std::vector<std::uint32_t> directorySectors;
    std::vector<std::uint32_t> miniFATSectors;
    std::vector<std::uint32_t> miniStreamSectors;
    std::map<std::string, FixturePlacement> byPath; // names joined with "/"
};

struct CFBFixture {
    Bytes image;
    FixtureLayout layout;

    // File offset of a regular sector, of a directory entry and of a FAT / MiniFAT entry.
    std::uint64_t sectorOffset(std::uint32_t sector) const;
    std::uint64_t directoryEntryOffset(std::uint32_t entry) const;
    std::uint64_t fatEntryOffset(std::uint32_t sector) const;
    std::uint64_t miniFATEntryOffset(std::uint32_t miniSector) const;
    const FixturePlacement& placement(const std::string& path) const;

    void putU16(std::uint64_t at, std::uint16_t value);
    void putU32(std::uint64_t at, std::uint32_t value);
    void putU64(std::uint64_t at, std::uint64_t value);

    // Damage.
    void truncate(std::uint64_t size);
    void breakSignature();
    void setSectorShift(std::uint16_t shift);
    void setFATEntry(std::uint32_t sector, std::uint32_t next);
    void setMiniFATEntry(std::uint32_t miniSector, std::uint32_t next);
    void setFirstDirectorySector(std::uint32_t sector);
    // Field at a byte offset inside a directory entry: 68 left, 72 right, 76 child, 116 start.
    void setEntryField(std::uint32_t entry, std::uint32_t fieldOffset, std::uint32_t value);
    void setEntryType(std::uint32_t entry, std::uint8_t type);
    void setStreamSize(const std::string& path, std::uint64_t size);

    void writeTo(const std::filesystem::path& file) const;
};

} // namespace morvane::testing
