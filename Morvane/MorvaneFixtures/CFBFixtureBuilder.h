#pragma once
// Builds small compound files for tests from a tree of storages and streams, written from the
// published container format alone (never from this library's reader or writer).
#include "Morvane/CFB/Bytes.h"
#include "Morvane/MorvaneFixtures/CFBFixture.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace morvane::testing {

// A storage (with children and a class id) or a stream (with bytes). Names are ASCII, at most 31
// characters.
struct FixtureNode {
    std::string name;
    bool isStorage = false;
    Bytes data;
    std::vector<FixtureNode> children;
    std::array<std::uint8_t, 16> classID{}; // as stored

    static FixtureNode stream(std::string name, Bytes data);
    static FixtureNode storage(std::string name, std::vector<FixtureNode> children);
};

// Bytes 0, 1, 2, ... (mod 251, so sectors differ) offset by `seed`.
Bytes patternBytes(std::size_t count, std::uint8_t seed = 0);

class CFBFixtureBuilder {
public:
    // sectorShift 9 (512-byte sectors, version 3) or 12 (4096-byte sectors, version 4).
    explicit CFBFixtureBuilder(std::uint16_t sectorShift = 9) : sectorShift_(sectorShift) {}

    // Adds a child of the root.
    CFBFixtureBuilder& add(FixtureNode node);
    // Writes at least this many FAT sectors (those past what the file needs describe free
    // sectors); more than 109 puts the rest of the FAT sector list in DIFAT sectors.
    CFBFixtureBuilder& minimumFATSectors(std::uint32_t count);
    // The root entry's class id, as stored.
    CFBFixtureBuilder& rootClass(const std::array<std::uint8_t, 16>& classID);

    const std::vector<FixtureNode>& children() const { return children_; }
    CFBFixture build() const;

private:
    std::uint16_t sectorShift_;
    std::uint32_t minimumFATSectors_ = 1;
    std::array<std::uint8_t, 16> rootClass_{};
    std::vector<FixtureNode> children_;
};

} // namespace morvane::testing
