#include "Morvane/CFB/CFBStrictCheck.h"
#include "Morvane/CFB/CFBError.h"

namespace morvane {
namespace {

using EntryType = CFBDirectoryEntry::EntryType;

std::uint64_t unitsFor(std::uint64_t bytes, std::uint64_t unit) { return (bytes + unit - 1) / unit; }

// Who holds each sector (or mini sector) of a table: -2 nobody, else the holder's number.
class Claims {
public:
    Claims(std::size_t count, std::string unit, std::vector<std::string>& problems)
        : owner_(count, nobody), unit_(std::move(unit)), problems_(problems) {}

    // Walks the chain from `start` through `next`, claiming each member for `holder`; returns its length.
    std::uint64_t walk(std::uint32_t start, const std::vector<std::uint32_t>& next, std::int64_t holder,
                       const std::string& what) {
        std::uint64_t length = 0;
        for (std::uint32_t at = start; at != cfbEndOfChain; ++length) {
            if (at >= owner_.size() || at >= next.size()) {
                problems_.push_back(what + ": chain leaves the table at " + unit_ + " " + std::to_string(at));
                return length;
            }
            if (owner_[at] != nobody) {
                problems_.push_back(what + ": " + unit_ + " " + std::to_string(at) +
                                    (owner_[at] == holder ? " repeats in its chain" : " is in two chains"));
                return length;
            }
            owner_[at] = holder;
            at = next[at];
            if (at > cfbMaxRegularSector && at != cfbEndOfChain) {
                problems_.push_back(what + ": chain ends on a marker, not end-of-chain");
                return length + 1;
            }
        }
        return length;
    }
    void claim(std::uint32_t at, std::int64_t holder) {
        if (at < owner_.size()) owner_[at] = holder;
    }
    bool held(std::uint32_t at) const { return at < owner_.size() && owner_[at] != nobody; }

private:
    static constexpr std::int64_t nobody = -2;
    std::vector<std::int64_t> owner_;
    std::string unit_;
    std::vector<std::string>& problems_;
};

void expectLength(std::vector<std::string>& problems, const std::string& what, std::uint64_t length,
                  std::uint64_t needed) {
    if (length != needed)
        problems.push_back(what + ": chain of " + std::to_string(length) + " for " + std::to_string(needed) +
                           " needed");
}

std::string entryName(const CFBFile& file, std::size_t index) {
    return "entry " + std::to_string(index) + " '" + std::string(file.entries()[index].name) + "'";
}

void checkLinks(const CFBFile& file, std::vector<std::string>& problems) {
    const auto count = file.entries().size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& e = file.entries()[i];
        if (e.type == EntryType::empty) continue;
        for (const auto link : {e.leftID, e.rightID, e.childID})
            if (link != cfbNoStream && (link >= count || file.entries()[link].type == EntryType::empty))
                problems.push_back(entryName(file, i) + ": links to missing entry " + std::to_string(link));
    }
}

void checkSectors(const CFBFile& file, std::vector<std::string>& problems) {
    const auto& header = file.header();
    const auto& fat = file.fat();
    const auto size = static_cast<std::uint64_t>(header.sectorSize);
    Claims sectors(static_cast<std::size_t>(std::max<std::int64_t>(file.maxValidSid() + 1, 0)), "sector", problems);
    if (static_cast<std::int64_t>(file.fatSectors().size()) != header.fatSectorCount)
        problems.push_back("header counts " + std::to_string(header.fatSectorCount) + " FAT sectors, the DIFAT lists " +
                           std::to_string(file.fatSectors().size()));
    for (const auto sid : file.fatSectors()) {
        if (sid < fat.size() && fat[sid] != cfbFATSector)
            problems.push_back("FAT sector " + std::to_string(sid) + " is not marked as one");
        sectors.claim(sid, -1);
    }
    for (std::size_t sid = 0; sid < fat.size(); ++sid)
        if (fat[sid] == cfbDIFATSector) sectors.claim(static_cast<std::uint32_t>(sid), -1);
    sectors.walk(header.firstDirSector, fat, -1, "directory");
    const auto miniFATLength = header.firstMiniFATSector == cfbEndOfChain
                                   ? 0
                                   : sectors.walk(header.firstMiniFATSector, fat, -1, "MiniFAT");
    if (static_cast<std::int64_t>(miniFATLength) != header.miniFATSectorCount)
        problems.push_back("header counts " + std::to_string(header.miniFATSectorCount) + " MiniFAT sectors, its chain has " +
                           std::to_string(miniFATLength));
    const auto cutoff = static_cast<std::uint64_t>(header.miniStreamCutoff);
    for (std::size_t i = 0; i < file.entries().size(); ++i) {
        const auto& e = file.entries()[i];
        const bool regular = e.type == EntryType::root || (e.type == EntryType::stream && e.byteSize >= cutoff);
        if (!regular || (e.byteSize == 0 && e.startSector == cfbEndOfChain)) continue;
        const auto length = sectors.walk(e.startSector, fat, static_cast<std::int64_t>(i), entryName(file, i));
        expectLength(problems, entryName(file, i), length, unitsFor(e.byteSize, size));
    }
    for (std::size_t sid = 0; sid < fat.size() && static_cast<std::int64_t>(sid) <= file.maxValidSid(); ++sid)
        if (fat[sid] != cfbFreeSector && !sectors.held(static_cast<std::uint32_t>(sid)))
            problems.push_back("sector " + std::to_string(sid) + " is marked used but in no chain");
}

void checkMiniSectors(const CFBFile& file, std::vector<std::string>& problems) {
    const auto& header = file.header();
    const auto& miniFAT = file.miniFAT();
    const auto unit = static_cast<std::uint64_t>(header.miniSectorSize);
    if (unit == 0) return;
    const auto& root = file.entries()[0];
    Claims mini(static_cast<std::size_t>(unitsFor(root.byteSize, unit)), "mini sector", problems);
    const auto cutoff = static_cast<std::uint64_t>(header.miniStreamCutoff);
    for (std::size_t i = 1; i < file.entries().size(); ++i) {
        const auto& e = file.entries()[i];
        if (e.type != EntryType::stream || e.byteSize >= cutoff || e.byteSize == 0) continue;
        const auto length = mini.walk(e.startSector, miniFAT, static_cast<std::int64_t>(i), entryName(file, i));
        expectLength(problems, entryName(file, i), length, unitsFor(e.byteSize, unit));
    }
    for (std::size_t k = 0; k < miniFAT.size(); ++k)
        if (miniFAT[k] != cfbFreeSector && !mini.held(static_cast<std::uint32_t>(k)))
            problems.push_back("mini sector " + std::to_string(k) + " is marked used but in no chain");
}

} // namespace

std::vector<std::string> CFBStrictCheck::problems(const CFBFile& file) {
    std::vector<std::string> out;
    checkLinks(file, out);
    checkSectors(file, out);
    checkMiniSectors(file, out);
    return out;
}

void CFBStrictCheck::require(const CFBFile& file) {
    if (!problems(file).empty()) throwCFBFailure(CFBFailure::corruptDirectory);
}

} // namespace morvane
