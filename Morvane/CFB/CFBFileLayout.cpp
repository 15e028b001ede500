// The layout operations of CFBFile: where bytes lie in the file, for writers that patch a copy.
#include "Morvane/CFB/CFBFile.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>
#include <unordered_set>

namespace morvane {
namespace {

// Byte range of the record at `index` in a table of `width`-byte records: index 130 with width 4
// gives 520 to 524. A negative index or a product past 64 bits gives nothing, which the callers
// turn into an empty list.
std::optional<ByteRange> spanOf(std::int64_t index, std::uint64_t width) {
    if (index < 0) return std::nullopt;
    const auto lower = kadro::checkedMul(static_cast<std::uint64_t>(index), width);
    const auto upper = lower ? kadro::checked(kadro::CheckedOperation::add, *lower, width) : std::nullopt;
    if (!upper) return std::nullopt;
    return ByteRange{*lower, *upper};
}

} // namespace

// Cuts a logical range at sector borders and maps each piece through `chain`. With 512-byte
// sectors, chain {5, 9} and range 500 to 520, the result is 3572 to 3584, then 5120 to 5128. Bytes
// past the chain's end yield no range, so the total may be shorter than the request; neighbouring
// sectors are not merged.
std::vector<ByteRange> CFBFile::chainPhysicalRanges(const std::vector<std::uint32_t>& chain,
                                                    ByteRange logical) const {
    std::vector<ByteRange> out;
    const auto size = static_cast<std::uint64_t>(header_.sectorSize);
    for (std::uint64_t i = logical.lower / size; i < chain.size(); ++i) {
        const std::uint64_t spanLower = i * size;
        if (spanLower >= logical.upper) break;
        const std::uint64_t a = std::max(spanLower, logical.lower);
        const std::uint64_t b = std::min(spanLower + size, logical.upper);
        // Reached when the range is empty but starts inside a sector, such as 100 to 100.
        if (a >= b) continue;
        // Sector 0 follows the header, which fills one sector's worth of bytes, hence the + 1.
        const std::uint64_t sectorStart =
            (static_cast<std::uint64_t>(chain[static_cast<std::size_t>(i)]) + 1) * size;
        out.push_back({sectorStart + (a - spanLower), sectorStart + (b - spanLower)});
    }
    return out;
}

// The entry's byteSize picks the mini or the regular path, so it must be the size the file now
// records. The range is not clipped to that size and can reach the slack of the last sector.
std::vector<ByteRange> CFBFile::physicalRanges(const CFBDirectoryEntry& of, ByteRange logicalRange) const {
    if (logicalRange.empty()) return {};
    if (isMiniStream(of.byteSize)) return miniPhysicalRanges(of.startSector, logicalRange);
    return chainPhysicalRanges(followChain(of.startSector), logicalRange);
}

// Maps twice: the MiniFAT chain gives offsets in the mini stream, and the root's chain turns those
// into file offsets. With 64-byte mini sectors, start 3 and miniFAT_[3] = 10, range 60 to 70
// becomes mini stream bytes 252 to 256 and 640 to 646.
std::vector<ByteRange> CFBFile::miniPhysicalRanges(std::uint32_t start, ByteRange logical) const {
    std::vector<ByteRange> out;
    const auto m = header_.miniSectorSize;
    if (m <= 0 || directory_.empty() || start > cfbMaxRegularSector) return out;
    const auto width = static_cast<std::uint64_t>(m);
    // Bounded by the range's end, not by the chain, so links that loop cannot keep the walk going.
    const std::uint64_t steps = logical.upper / width + (logical.upper % width != 0) + 1;
    std::uint32_t s = start;
    for (std::uint64_t i = 0; i < steps; ++i) {
        const auto spanLower = kadro::checkedMul(i, width);
        const auto sectorLower = kadro::checkedMul(s, width);
        if (!spanLower || !sectorLower || *spanLower >= logical.upper) break;
        const std::uint64_t a = std::max(*spanLower, logical.lower);
        const std::uint64_t b = std::min(*spanLower + width, logical.upper);
        if (a < b) {
            const auto mapped = chainPhysicalRanges(
                rootChain_, {*sectorLower + (a - *spanLower), *sectorLower + (b - *spanLower)});
            out.insert(out.end(), mapped.begin(), mapped.end());
        }
        // Tested after mapping, so a mini sector with no MiniFAT slot still gives its range and
        // only its successor is unknown.
        if (*spanLower + width >= logical.upper || s >= miniFAT_.size()) break;
        s = miniFAT_[s];
        if (s > cfbMaxRegularSector) break;
    }
    return out;
}

std::vector<ByteRange> CFBFile::directoryEntryPhysicalRange(std::int64_t index) const {
    const auto span = spanOf(index, CFBDirectoryEntry::byteCount);
    return span ? chainPhysicalRanges(followChain(header_.firstDirSector), *span) : std::vector<ByteRange>{};
}

std::vector<ByteRange> CFBFile::miniFATEntryPhysicalRange(std::int64_t index) const {
    const auto span = spanOf(index, 4);
    return span ? chainPhysicalRanges(followChain(header_.firstMiniFATSector), *span)
                : std::vector<ByteRange>{};
}

// The FAT is not itself a chain: its sectors come from the DIFAT's list, so no followChain here.
std::vector<ByteRange> CFBFile::fatEntryPhysicalRange(std::int64_t index) const {
    const auto span = spanOf(index, 4);
    return span ? chainPhysicalRanges(fatSectors_, *span) : std::vector<ByteRange>{};
}

// Bounded by the root's chain, not the mini stream's size, so numbers just past the stream's end
// still map.
std::vector<ByteRange> CFBFile::miniSectorPhysicalRange(std::int64_t index) const {
    if (directory_.empty() || header_.miniSectorSize <= 0) return {};
    const auto span = spanOf(index, static_cast<std::uint64_t>(header_.miniSectorSize));
    return span ? chainPhysicalRanges(rootChain_, *span) : std::vector<ByteRange>{};
}

// Expects an entry kept in the mini stream; its size is not checked. Links 4 to 7 and back to 4
// give {4, 7}.
std::vector<std::uint32_t> CFBFile::miniChain(const CFBDirectoryEntry& of) const {
    std::vector<std::uint32_t> out;
    std::unordered_set<std::uint32_t> visited;
    for (std::uint32_t s = of.startSector; s <= cfbMaxRegularSector;) {
        if (!visited.insert(s).second) break;
        out.push_back(s);
        if (s >= miniFAT_.size()) break;
        s = miniFAT_[s];
    }
    return out;
}

// All or nothing, from one source: with two free mini sectors and a count of 3, all three come
// from past the end. A count below 1 gives an empty list, not nothing.
std::optional<std::vector<std::uint32_t>> CFBFile::appendableMiniSectors(std::int64_t count) const {
    if (count < 1) return std::vector<std::uint32_t>{};
    const auto c = static_cast<std::uint64_t>(count);
    if (freeMiniSectors_.size() >= c)
        return std::vector<std::uint32_t>(freeMiniSectors_.begin(),
                                          freeMiniSectors_.begin() + static_cast<std::ptrdiff_t>(c));
    const auto m = header_.miniSectorSize;
    if (m <= 0 || directory_.empty()) return std::nullopt;
    const auto width = static_cast<std::uint64_t>(m);
    const auto size = static_cast<std::uint64_t>(header_.sectorSize);
    const std::uint64_t r = directory_.record(0).byteSize();
    // The first mini sector wholly past the mini stream's end: a partial last mini sector may
    // still hold a stream's tail, so it is never handed out.
    const std::uint64_t first = r / width + (r % width != 0);
    const std::uint64_t capacity = rootChain_.size() * size;
    const auto used = kadro::checkedMul(first, width);
    // Testing `*used` first keeps the unsigned subtraction from wrapping. A 1000-byte mini stream
    // has first = 16 and used = 1024; three 512-byte root sectors then leave room for 8.
    if (!used || *used > capacity || (capacity - *used) / width < c) return std::nullopt;
    // Each new mini sector also needs a 4-byte slot in the MiniFAT sectors already chained, and a
    // number that is not one of the reserved markers.
    const std::uint64_t miniFATSlots = followChain(header_.firstMiniFATSector).size() * size / 4;
    if (miniFATSlots < first + c || first + c - 1 > cfbMaxRegularSector) return std::nullopt;
    std::vector<std::uint32_t> out;
    for (std::uint64_t k = 0; k < c; ++k)
        out.push_back(static_cast<std::uint32_t>(first + k));
    return out;
}

} // namespace morvane
