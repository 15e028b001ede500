/*
 * Sets up the arithmetic that maps an entry index to a sector and a record within it, and adds
 * bounds-checked access and entry-wise comparison.
 */
#include "Morvane/CFB/CFBDirectory.h"
#include <bit>
#include <stdexcept>
#include <string>

namespace morvane {

CFBDirectory::CFBDirectory(std::vector<const std::uint8_t*> sectors, std::int64_t sectorSize, Bytes held)
    : held_(std::move(held)), sectors_(std::move(sectors)) {
    // With 512-byte sectors, 4 records give shift 2 and mask 3, so index 6 is record 2 of sector
    // 1.
    const auto perSector = static_cast<std::size_t>(sectorSize) / CFBDirectoryEntry::byteCount;
    shift_ = static_cast<unsigned>(std::countr_zero(perSector));
    mask_ = perSector - 1;
}

CFBDirectoryEntry CFBDirectory::at(std::size_t index) const {
    if (index >= size())
        throw std::out_of_range("directory entry " + std::to_string(index) + " of " + std::to_string(size()));
    return (*this)[index];
}

bool operator==(const CFBDirectory& a, const CFBDirectory& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace morvane
