#include "Morvane/MorvaneFixtures/CFBFixtureBuilder.h"
#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace morvane::testing {

namespace {

constexpr std::uint32_t kMiniSectorBytes = 64;
constexpr std::uint32_t kMiniCutoff = 4096;
constexpr std::uint32_t kHeaderDIFATCount = 109;
constexpr std::uint32_t kFATMark = 0xFFFFFFFD;
constexpr std::uint32_t kDIFATMark = 0xFFFFFFFC;

// One directory entry before it is written.
struct PendingEntry {
    std::string name;
    std::string path;
    std::uint8_t type = 0;
    const FixtureNode* node = nullptr;
    std::uint32_t left = kFreeSector;
    std::uint32_t right = kFreeSector;
    std::uint32_t child = kFreeSector;
    std::uint32_t start = kEndOfChain;
    std::uint64_t size = 0;
};

// The published sibling order: shorter names first, then by upper-cased characters.
bool siblingLess(const FixtureNode* a, const FixtureNode* b) {
    if (a->name.size() != b->name.size()) return a->name.size() < b->name.size();
    for (std::size_t i = 0; i < a->name.size(); ++i) {
        const int ca = std::toupper(static_cast<unsigned char>(a->name[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b->name[i]));
        if (ca != cb) return ca < cb;
    }
    return false;
}

std::uint32_t ceilDiv(std::uint64_t value, std::uint64_t by) {
    return static_cast<std::uint32_t>((value + by - 1) / by);
}

class ImageWriter {
public:
    ImageWriter(std::uint16_t shift, std::uint32_t minimumFAT, const std::vector<FixtureNode>& children,
                const std::array<std::uint8_t, 16>& rootClass)
        : shift_(shift), sectorSize_(1u << shift), minimumFAT_(minimumFAT), rootClass_(rootClass) {
        if (shift != 9 && shift != 12) throw std::invalid_argument("sector shift must be 9 or 12");
        entries_.push_back({"Root Entry", "", 5, nullptr});
        entries_[0].child = addChildren(children, "");
    }

    CFBFixture write() {
        placeStreams();
        placeTables();
        fixture_.image.assign((std::uint64_t{nextSector_} + 1) * sectorSize_, 0);
        writeHeader();
        writeFAT();
        writeDIFAT();
        writeDirectory();
        writeMiniStream();
        writeRegularStreams();
        return std::move(fixture_);
    }

private:
    // Adds entries for the children and returns the top of their sibling tree.
    std::uint32_t addChildren(const std::vector<FixtureNode>& children, const std::string& parentPath) {
        std::vector<const FixtureNode*> sorted;
        for (const auto& node : children) sorted.push_back(&node);
        std::sort(sorted.begin(), sorted.end(), siblingLess);
        std::vector<std::uint32_t> ids;
        for (const auto* node : sorted) {
            if (node->name.empty() || node->name.size() > 31) throw std::invalid_argument("bad name");
            const auto path = parentPath.empty() ? node->name : parentPath + "/" + node->name;
            ids.push_back(static_cast<std::uint32_t>(entries_.size()));
            entries_.push_back({node->name, path, static_cast<std::uint8_t>(node->isStorage ? 1 : 2), node});
        }
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (!sorted[i]->isStorage) continue;
            // A copy: the call grows entries_, which would leave a reference into it dangling.
            const std::string path = entries_[ids[i]].path;
            const auto child = addChildren(sorted[i]->children, path);
            entries_[ids[i]].child = child;
        }
        return linkBalanced(ids, 0, ids.size());
    }

    std::uint32_t linkBalanced(const std::vector<std::uint32_t>& ids, std::size_t lower, std::size_t upper) {
        if (lower >= upper) return kFreeSector;
        const std::size_t middle = lower + (upper - lower) / 2;
        entries_[ids[middle]].left = linkBalanced(ids, lower, middle);
        entries_[ids[middle]].right = linkBalanced(ids, middle + 1, upper);
        return ids[middle];
    }

    std::vector<std::uint32_t> takeSectors(std::uint32_t count) {
        std::vector<std::uint32_t> chain;
        for (std::uint32_t i = 0; i < count; ++i) chain.push_back(nextSector_++);
        return chain;
    }

    // Mini streams get consecutive mini sectors; regular streams are placed after the tables.
    void placeStreams() {
        for (auto& entry : entries_) {
            if (entry.type != 2) continue;
            entry.size = entry.node->data.size();
            FixturePlacement placement{static_cast<std::uint32_t>(&entry - entries_.data()), false,
                                       entry.size < kMiniCutoff, {}};
            if (placement.inMiniStream) {
                for (std::uint32_t i = 0; i < ceilDiv(entry.size, kMiniSectorBytes); ++i)
                    placement.chain.push_back(miniSectors_++);
            }
            fixture_.layout.byPath[entry.path] = placement;
        }
        for (auto& entry : entries_)
            if (entry.type == 1)
                fixture_.layout.byPath[entry.path] = {static_cast<std::uint32_t>(&entry - entries_.data()), true, false, {}};
    }

    void placeTables() {
        auto& layout = fixture_.layout;
        layout.sectorSize = sectorSize_;
        const std::uint32_t perSector = sectorSize_ / 4;
        std::uint32_t regular = ceilDiv(entries_.size() * 128, sectorSize_) + ceilDiv(miniSectors_ * 4ull, sectorSize_) +
                                ceilDiv(std::uint64_t{miniSectors_} * kMiniSectorBytes, sectorSize_);
        for (const auto& entry : entries_)
            if (entry.type == 2 && entry.size >= kMiniCutoff) regular += ceilDiv(entry.size, sectorSize_);
        std::uint32_t fat = minimumFAT_, difat = 0;
        for (;;) {
            difat = fat > kHeaderDIFATCount ? ceilDiv(fat - kHeaderDIFATCount, perSector - 1) : 0;
            if (std::uint64_t{fat} * perSector >= std::uint64_t{regular} + fat + difat) break;
            ++fat;
        }
        layout.fatSectors = takeSectors(fat);
        layout.difatSectors = takeSectors(difat);
        layout.directorySectors = takeSectors(ceilDiv(entries_.size() * 128, sectorSize_));
        layout.miniFATSectors = takeSectors(ceilDiv(miniSectors_ * 4ull, sectorSize_));
        layout.miniStreamSectors = takeSectors(ceilDiv(std::uint64_t{miniSectors_} * kMiniSectorBytes, sectorSize_));
        for (auto& entry : entries_) {
            if (entry.type != 2) continue;
            auto& placement = layout.byPath[entry.path];
            if (!placement.inMiniStream) placement.chain = takeSectors(ceilDiv(entry.size, sectorSize_));
            entry.start = placement.chain.empty() ? kEndOfChain : placement.chain.front();
        }
        entries_[0].start = layout.miniStreamSectors.empty() ? kEndOfChain : layout.miniStreamSectors.front();
        entries_[0].size = std::uint64_t{miniSectors_} * kMiniSectorBytes;
    }

    std::uint32_t first(const std::vector<std::uint32_t>& chain) const {
        return chain.empty() ? kEndOfChain : chain.front();
    }

    void writeHeader() {
        static constexpr std::uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        std::copy(std::begin(signature), std::end(signature), fixture_.image.begin());
        const auto& layout = fixture_.layout;
        fixture_.putU16(24, 0x003E);
        fixture_.putU16(26, shift_ == 9 ? 3 : 4);
        fixture_.putU16(28, 0xFFFE);
        fixture_.putU16(30, shift_);
        fixture_.putU16(32, 6);
        fixture_.putU32(40, shift_ == 9 ? 0 : static_cast<std::uint32_t>(layout.directorySectors.size()));
        fixture_.putU32(44, static_cast<std::uint32_t>(layout.fatSectors.size()));
        fixture_.putU32(48, first(layout.directorySectors));
        fixture_.putU32(56, kMiniCutoff);
        fixture_.putU32(60, first(layout.miniFATSectors));
        fixture_.putU32(64, static_cast<std::uint32_t>(layout.miniFATSectors.size()));
        fixture_.putU32(68, first(layout.difatSectors));
        fixture_.putU32(72, static_cast<std::uint32_t>(layout.difatSectors.size()));
        for (std::uint32_t i = 0; i < kHeaderDIFATCount; ++i)
            fixture_.putU32(76 + 4 * i, i < layout.fatSectors.size() ? layout.fatSectors[i] : kFreeSector);
    }

    void writeFAT() {
        const auto& layout = fixture_.layout;
        const std::uint32_t entries = static_cast<std::uint32_t>(layout.fatSectors.size()) * (sectorSize_ / 4);
        for (std::uint32_t sector = 0; sector < entries; ++sector) fixture_.setFATEntry(sector, kFreeSector);
        for (auto sector : layout.fatSectors) fixture_.setFATEntry(sector, kFATMark);
        for (auto sector : layout.difatSectors) fixture_.setFATEntry(sector, kDIFATMark);
        for (const auto* chain : {&layout.directorySectors, &layout.miniFATSectors, &layout.miniStreamSectors})
            linkFAT(*chain);
        for (const auto& [path, placement] : layout.byPath)
            if (!placement.inMiniStream) linkFAT(placement.chain);
    }

    void linkFAT(const std::vector<std::uint32_t>& chain) {
        for (std::size_t i = 0; i < chain.size(); ++i)
            fixture_.setFATEntry(chain[i], i + 1 < chain.size() ? chain[i + 1] : kEndOfChain);
    }

    void writeDIFAT() {
        const auto& layout = fixture_.layout;
        const std::uint32_t perSector = sectorSize_ / 4 - 1;
        for (std::size_t d = 0; d < layout.difatSectors.size(); ++d) {
            const auto at = fixture_.sectorOffset(layout.difatSectors[d]);
            for (std::uint32_t i = 0; i < perSector; ++i) {
                const std::size_t fatIndex = kHeaderDIFATCount + d * perSector + i;
                fixture_.putU32(at + 4 * i, fatIndex < layout.fatSectors.size() ? layout.fatSectors[fatIndex] : kFreeSector);
            }
            const bool last = d + 1 == layout.difatSectors.size();
            fixture_.putU32(at + 4 * perSector, last ? kEndOfChain : layout.difatSectors[d + 1]);
        }
    }

    void writeDirectory() {
        const std::uint32_t slots = static_cast<std::uint32_t>(fixture_.layout.directorySectors.size()) * (sectorSize_ / 128);
        for (std::uint32_t i = 0; i < slots; ++i) {
            const auto at = fixture_.directoryEntryOffset(i);
            if (i >= entries_.size()) {
                for (std::uint32_t field : {68u, 72u, 76u}) fixture_.putU32(at + field, kFreeSector);
                continue;
            }
            const auto& entry = entries_[i];
            for (std::size_t c = 0; c < entry.name.size(); ++c)
                fixture_.putU16(at + 2 * c, static_cast<unsigned char>(entry.name[c]));
            fixture_.putU16(at + 64, static_cast<std::uint16_t>(2 * (entry.name.size() + 1)));
            fixture_.image[at + 66] = entry.type;
            fixture_.image[at + 67] = 1; // black
            fixture_.putU32(at + 68, entry.left);
            fixture_.putU32(at + 72, entry.right);
            fixture_.putU32(at + 76, entry.child);
            const auto& classID = entry.node ? entry.node->classID : rootClass_;
            if (entry.type != 2) std::copy(classID.begin(), classID.end(), fixture_.image.begin() + static_cast<std::ptrdiff_t>(at + 80));
            fixture_.putU32(at + 116, entry.type == 1 ? 0 : entry.start);
            fixture_.putU64(at + 120, entry.size);
        }
    }

    void writeMiniStream() {
        const auto& layout = fixture_.layout;
        const std::uint32_t miniFATSlots = static_cast<std::uint32_t>(layout.miniFATSectors.size()) * (sectorSize_ / 4);
        for (std::uint32_t m = 0; m < miniFATSlots; ++m) fixture_.setMiniFATEntry(m, kFreeSector);
        for (const auto& [path, placement] : layout.byPath) {
            if (!placement.inMiniStream) continue;
            for (std::size_t i = 0; i < placement.chain.size(); ++i)
                fixture_.setMiniFATEntry(placement.chain[i], i + 1 < placement.chain.size() ? placement.chain[i + 1] : kEndOfChain);
            const auto& data = entries_[placement.entry].node->data;
            for (std::size_t b = 0; b < data.size(); ++b) fixture_.image[miniByteOffset(placement.chain[b / kMiniSectorBytes] * kMiniSectorBytes + b % kMiniSectorBytes)] = data[b];
        }
    }

    std::uint64_t miniByteOffset(std::uint64_t inMiniStream) const {
        const auto& sectors = fixture_.layout.miniStreamSectors;
        return fixture_.sectorOffset(sectors.at(inMiniStream / sectorSize_)) + inMiniStream % sectorSize_;
    }

    void writeRegularStreams() {
        for (const auto& [path, placement] : fixture_.layout.byPath) {
            if (placement.isStorage || placement.inMiniStream) continue;
            const auto& data = entries_[placement.entry].node->data;
            for (std::size_t s = 0; s < placement.chain.size(); ++s) {
                const auto begin = data.begin() + static_cast<std::ptrdiff_t>(s * sectorSize_);
                const auto end = data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(data.size(), (s + 1) * sectorSize_));
                std::copy(begin, end, fixture_.image.begin() + static_cast<std::ptrdiff_t>(fixture_.sectorOffset(placement.chain[s])));
            }
        }
    }

    std::uint16_t shift_;
    std::uint32_t sectorSize_;
    std::uint32_t minimumFAT_;
    std::array<std::uint8_t, 16> rootClass_;
    std::vector<PendingEntry> entries_;
    std::uint32_t miniSectors_ = 0;
    std::uint32_t nextSector_ = 0;
    CFBFixture fixture_;
};

} // namespace

FixtureNode FixtureNode::stream(std::string name, Bytes data) {
    return {std::move(name), false, std::move(data), {}, {}};
}

FixtureNode FixtureNode::storage(std::string name, std::vector<FixtureNode> children) {
    return {std::move(name), true, {}, std::move(children), {}};
}

Bytes patternBytes(std::size_t count, std::uint8_t seed) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>((i + seed) % 251);
    return bytes;
}

CFBFixtureBuilder& CFBFixtureBuilder::add(FixtureNode node) {
    children_.push_back(std::move(node));
    return *this;
}

CFBFixtureBuilder& CFBFixtureBuilder::minimumFATSectors(std::uint32_t count) {
    minimumFATSectors_ = std::max<std::uint32_t>(1, count);
    return *this;
}

CFBFixtureBuilder& CFBFixtureBuilder::rootClass(const std::array<std::uint8_t, 16>& classID) {
    rootClass_ = classID;
    return *this;
}

CFBFixture CFBFixtureBuilder::build() const {
    return ImageWriter(sectorShift_, minimumFATSectors_, children_, rootClass_).write();
}

} // namespace morvane::testing
