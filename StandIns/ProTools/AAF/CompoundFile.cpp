#include "StandIns/ProTools/AAF/CompoundFile.h"

#include "StandIns/ProTools/AAF/LittleEndian.h"

#include <algorithm>
#include <stdexcept>

namespace standin::aaf {

namespace {

constexpr std::uint32_t endOfChain = 0xFFFFFFFE;
constexpr std::uint32_t noStream = 0xFFFFFFFF;
constexpr std::uint32_t lastRegular = 0xFFFFFFFA; // indices above it are markers
constexpr std::size_t headerSize = 512;
constexpr std::size_t entrySize = 128;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("not a readable compound file: " + what); }

} // namespace

std::shared_ptr<const CompoundFile> CompoundFile::open(const std::string& path) {
    return std::shared_ptr<const CompoundFile>(new CompoundFile(path));
}

CompoundFile::CompoundFile(const std::string& path) : in_(path, std::ios::binary) {
    if (!in_) throw std::runtime_error("cannot open " + path);
    in_.seekg(0, std::ios::end);
    fileSize_ = static_cast<std::uint64_t>(in_.tellg());
    readHeader();
}

std::vector<std::uint8_t> CompoundFile::sector(std::uint32_t index) const {
    const std::uint64_t offset = (static_cast<std::uint64_t>(index) + 1) * sectorSize_;
    if (index > lastRegular || offset + sectorSize_ > fileSize_)
        fail("sector " + std::to_string(index) + " lies past the end of the file");
    std::vector<std::uint8_t> bytes(sectorSize_);
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char*>(bytes.data()), sectorSize_);
    if (!in_) fail("sector " + std::to_string(index) + " cannot be read");
    return bytes;
}

void CompoundFile::readHeader() {
    std::vector<std::uint8_t> header(headerSize);
    in_.seekg(0);
    in_.read(reinterpret_cast<char*>(header.data()), headerSize);
    static constexpr std::uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (!in_ || !std::equal(std::begin(signature), std::end(signature), header.begin()))
        fail("no compound file signature");
    if (u16At(header, 0x1C) != 0xFFFE) fail("an unknown byte order");
    const auto shift = u16At(header, 0x1E);
    const auto miniShift = u16At(header, 0x20);
    if ((shift != 9 && shift != 12) || miniShift != 6) fail("unknown sector sizes");
    sectorSize_ = 1u << shift;
    miniSectorSize_ = 1u << miniShift;
    miniCutoff_ = u32At(header, 0x38);

    // The FAT's sectors: 109 listed in the header, the rest in the chain of DIFAT sectors.
    const auto fatSectors = u32At(header, 0x2C);
    std::vector<std::uint32_t> fatList;
    for (std::size_t i = 0; i < 109 && fatList.size() < fatSectors; ++i)
        fatList.push_back(u32At(header, 0x4C + 4 * i));
    auto difat = u32At(header, 0x44);
    const std::size_t perSector = sectorSize_ / 4;
    for (std::uint32_t n = 0; fatList.size() < fatSectors && difat <= lastRegular; ++n) {
        if (n > fileSize_ / sectorSize_) fail("the DIFAT chain loops");
        const auto bytes = sector(difat);
        for (std::size_t i = 0; i + 1 < perSector && fatList.size() < fatSectors; ++i)
            fatList.push_back(u32At(bytes, 4 * i));
        difat = u32At(bytes, 4 * (perSector - 1));
    }
    if (fatList.size() < fatSectors) fail("the DIFAT lists fewer FAT sectors than the header counts");
    for (const auto s : fatList) {
        const auto bytes = sector(s);
        for (std::size_t i = 0; i < perSector; ++i)
            fat_.push_back(u32At(bytes, 4 * i));
    }

    readDirectory(u32At(header, 0x30));
    const auto miniFatBytes = readChain(u32At(header, 0x3C), std::uint64_t{u32At(header, 0x40)} * sectorSize_);
    for (std::size_t i = 0; i + 4 <= miniFatBytes.size(); i += 4)
        miniFat_.push_back(u32At(miniFatBytes, i));
    const auto& root = entries_.at(rootEntry);
    miniStream_ = root.size > 0 ? readChain(root.start, root.size) : std::vector<std::uint8_t>{};
}

std::vector<std::uint32_t> CompoundFile::chain(const std::vector<std::uint32_t>& table, std::uint32_t first) const {
    std::vector<std::uint32_t> out;
    for (auto at = first; at != endOfChain && at != noStream;) {
        if (at >= table.size()) fail("a chain names sector " + std::to_string(at) + " beyond its table");
        if (out.size() > table.size()) fail("a sector chain loops");
        out.push_back(at);
        at = table[at];
    }
    return out;
}

std::vector<std::uint8_t> CompoundFile::readChain(std::uint32_t first, std::uint64_t size) const {
    std::vector<std::uint8_t> out;
    for (const auto s : chain(fat_, first)) {
        if (out.size() >= size) break;
        const auto bytes = sector(s);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    if (out.size() < size) fail("a stream is shorter than its size");
    out.resize(size);
    return out;
}

void CompoundFile::readDirectory(std::uint32_t firstSector) {
    for (const auto s : chain(fat_, firstSector)) {
        const auto bytes = sector(s);
        for (std::size_t at = 0; at + entrySize <= bytes.size(); at += entrySize) {
            const std::span<const std::uint8_t> raw(bytes.data() + at, entrySize);
            Entry entry;
            const auto nameBytes = std::min<std::size_t>(u16At(raw, 0x40), 64);
            entry.name = unitsOfUTF16(raw.first(nameBytes));
            entry.type = raw[0x42];
            std::copy(raw.begin() + 0x50, raw.begin() + 0x60, entry.classId.begin());
            entry.start = u32At(raw, 0x74);
            entry.size = littleEndian(raw, 0x78, sectorSize_ == 512 ? 4 : 8);
            entries_.push_back(std::move(entry));
            links_.push_back({u32At(raw, 0x44), u32At(raw, 0x48), u32At(raw, 0x4C)});
        }
    }
    if (entries_.empty() || entries_[rootEntry].type != 5) fail("no root entry");
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].type == 1 || entries_[i].type == 5) linkChildren(i, links_[i].child);
}

// The siblings of a storage's tree, each under its name; a link met twice or out of range is refused.
void CompoundFile::linkChildren(std::uint32_t storage, std::uint32_t first) {
    std::vector<std::uint32_t> pending{first};
    auto& children = entries_[storage].children;
    while (!pending.empty()) {
        const auto at = pending.back();
        pending.pop_back();
        if (at == noStream) continue;
        if (at >= entries_.size() || at == rootEntry) fail("a directory link names entry " + std::to_string(at));
        if (!children.emplace(entries_[at].name, at).second || children.size() > entries_.size())
            fail("the directory tree repeats a name or loops");
        pending.push_back(links_[at].left);
        pending.push_back(links_[at].right);
    }
}

std::optional<std::uint32_t> CompoundFile::child(std::uint32_t storage, const std::u16string& name) const {
    const auto& children = entries_.at(storage).children;
    const auto it = children.find(name);
    if (it == children.end()) return std::nullopt;
    return it->second;
}

std::vector<std::uint8_t> CompoundFile::read(std::uint32_t stream) const {
    const auto& entry = entries_.at(stream);
    if (entry.type != 2) fail("entry " + std::to_string(stream) + " is not a stream");
    if (entry.size >= miniCutoff_) return readChain(entry.start, entry.size);
    std::vector<std::uint8_t> out;
    for (const auto s : chain(miniFat_, entry.start)) {
        if (out.size() >= entry.size) break;
        const std::uint64_t at = std::uint64_t{s} * miniSectorSize_;
        if (at + miniSectorSize_ > miniStream_.size()) fail("a mini sector lies past the mini stream");
        out.insert(out.end(), miniStream_.begin() + static_cast<std::ptrdiff_t>(at),
                   miniStream_.begin() + static_cast<std::ptrdiff_t>(at + miniSectorSize_));
    }
    if (out.size() < entry.size) fail("a small stream is shorter than its size");
    out.resize(entry.size);
    return out;
}

} // namespace standin::aaf
