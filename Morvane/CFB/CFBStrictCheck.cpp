/*
 * Compares an opened compound file with the strict rules and gathers every departure from them.
 * The checks read the directory entries, the header, the FAT and the MiniFAT through CFBFile and
 * report to one shared Findings, which either keeps words or just notes that something was found.
 * The sector check rests on Claims, an ownership table per sector space: fixed tables claim their
 * sectors first, then each chain is walked and claims its members, and only then can unclaimed
 * sectors be told apart. The public methods differ in which checks they run, whether words are
 * built and whether leaks count.
 */
#include "Morvane/CFB/CFBStrictCheck.h"
#include "Morvane/CFB/CFBError.h"

#include <functional>

namespace morvane {
namespace {

using EntryType = CFBDirectoryEntry::EntryType;

// Rounds up to whole units: 4097 bytes in 512-byte sectors give (4097 + 511) / 512 = 9, and 0
// bytes give 0. The unit must not be zero, which is why the mini sector size is tested before each
// call that uses it.
std::uint64_t unitsFor(std::uint64_t bytes, std::uint64_t unit) { return (bytes + unit - 1) / unit; }

// The problems found: their words when asked for, else only whether there is one. The words are
// made only when there is a problem, so that a well-formed file costs its walks alone.
class Findings {
public:
    Findings(std::vector<std::string>* words, bool leaks) : words_(words), leaks_(leaks) {}
    // Takes a callable instead of a string, and calls it before returning, so callers may capture
    // locals by reference. With no word list the callable is never run and only the flag is set.
    template <class Words> void add(Words&& words) {
        found_ = true;
        if (words_) words_->push_back(words());
    }
    // Sectors marked used in no chain lose nothing a reader reads; they count when asked.
    bool countsLeaks() const { return leaks_; }
    bool found() const { return found_; }

private:
    std::vector<std::string>* words_;
    bool leaks_;
    bool found_ = false;
};

using Name = std::function<std::string()>;

// Who holds each sector (or mini sector) of a table: -2 nobody, -1 a table, else the holder's entry.
class Claims {
public:
    // Every sector starts out held by nobody. The count is also the bound for walks and claims, so
    // a number at or past it belongs to no sector here.
    Claims(std::size_t count, const char* unit, Findings& findings)
        : owner_(count, nobody), unit_(unit), findings_(findings) {}

    // Walks the chain from `start` through `next`, claiming each member for `holder`; returns its length.
    std::uint64_t walk(std::uint32_t start, const std::vector<std::uint32_t>& next, std::int32_t holder,
                       const Name& what) {
        std::uint64_t length = 0;
        // A chain of 5, 6, end-of-chain gives 2, and a start that is already end-of-chain gives 0.
        // The loop must end even on a circular chain, because each turn claims a sector that was
        // free and a second visit stops the walk.
        for (std::uint32_t at = start; at != cfbEndOfChain; ++length) {
            if (at >= owner_.size() || at >= next.size()) {
                findings_.add([&] { return what() + ": chain leaves the table at " + unit_ + " " + std::to_string(at); });
                return length;
            }
            // An owner equal to the holder means the walk came back to a sector already claimed
            // under that number; any other owner means two holders share it. Either way the walk
            // stops, leaving the first claim in place.
            if (owner_[at] != nobody) {
                const bool repeats = owner_[at] == holder;
                findings_.add([&] {
                    return what() + ": " + unit_ + " " + std::to_string(at) +
                           (repeats ? " repeats in its chain" : " is in two chains");
                });
                return length;
            }
            owner_[at] = holder;
            at = next[at];
            // Checked here, before the loop's bound test, so that a free, FAT or DIFAT marker is
            // reported as a bad ending and not as a sector outside the table. The return skips the
            // loop's increment, hence the 1 added for the sector just claimed.
            if (at > cfbMaxRegularSector && at != cfbEndOfChain) {
                findings_.add([&] { return what() + ": chain ends on a marker, not end-of-chain"; });
                return length + 1;
            }
        }
        return length;
    }
    // Takes the sector without looking at an earlier owner and ignores numbers outside the table.
    // It is meant for sectors known from a list or a marker, not from a chain.
    void claim(std::uint32_t at, std::int32_t holder) {
        if (at < owner_.size()) owner_[at] = holder;
    }
    bool held(std::uint32_t at) const { return at < owner_.size() && owner_[at] != nobody; }

private:
    static constexpr std::int32_t nobody = -2;
    std::vector<std::int32_t> owner_;
    std::string unit_;
    Findings& findings_;
};

// A walk that stopped early returns the part it covered, so one broken chain can give two
// findings: the break and the wrong length.
void expectLength(Findings& findings, const Name& what, std::uint64_t length, std::uint64_t needed) {
    if (length != needed)
        findings.add([&] {
            return what() + ": chain of " + std::to_string(length) + " for " + std::to_string(needed) + " needed";
        });
}

// Holds the file by reference and builds the text only when called, so the file must outlive the
// returned Name.
Name entryName(const CFBFile& file, std::size_t index) {
    return [&file, index] { return "entry " + std::to_string(index) + " '" + std::string(file.entries()[index].name) + "'"; };
}

Name named(const char* what) {
    return [what] { return std::string(what); };
}

// Tests only that each of an entry's three links is either cfbNoStream or the index of an entry in
// use. Whether entries are shared is left to checkTree.
void checkLinks(const CFBFile& file, Findings& findings) {
    const auto count = file.entries().size();
    const auto& records = file.entries();
    for (std::size_t i = 0; i < count; ++i) {
        const auto record = records.record(i);
        if (record.type() == EntryType::empty) continue;
        for (const auto link : {record.leftID(), record.rightID(), record.childID()})
            if (link != cfbNoStream && (link >= count || records.record(link).type() == EntryType::empty))
                findings.add([&] { return entryName(file, i)() + ": links to missing entry " + std::to_string(link); });
    }
}

// The FAT's and the MiniFAT's chains: the tables' own, then every stream's.
void checkSectors(const CFBFile& file, Findings& findings) {
    const auto& header = file.header();
    const auto& fat = file.fat();
    const auto size = static_cast<std::uint64_t>(header.sectorSize);
    // The highest valid sector number plus one is the number of sectors. It is held at zero or
    // above, since a negative count cast to size_t would ask for a huge table.
    Claims sectors(static_cast<std::size_t>(std::max<std::int64_t>(file.maxValidSid() + 1, 0)), "sector", findings);
    if (static_cast<std::int64_t>(file.fatSectors().size()) != header.fatSectorCount)
        findings.add([&] {
            return "header counts " + std::to_string(header.fatSectorCount) + " FAT sectors, the DIFAT lists " +
                   std::to_string(file.fatSectors().size());
        });
    // FAT and DIFAT sectors are claimed before any chain is walked, so a stream that runs into one
    // of them is reported as sharing it.
    for (const auto sid : file.fatSectors()) {
        if (sid < fat.size() && fat[sid] != cfbFATSector)
            findings.add([&] { return "FAT sector " + std::to_string(sid) + " is not marked as one"; });
        sectors.claim(sid, -1);
    }
    for (std::size_t sid = 0; sid < fat.size(); ++sid)
        if (fat[sid] == cfbDIFATSector) sectors.claim(static_cast<std::uint32_t>(sid), -1);
    sectors.walk(header.firstDirSector, fat, -1, named("directory"));
    const auto miniFATLength = header.firstMiniFATSector == cfbEndOfChain
                                   ? 0
                                   : sectors.walk(header.firstMiniFATSector, fat, -1, named("MiniFAT"));
    if (static_cast<std::int64_t>(miniFATLength) != header.miniFATSectorCount)
        findings.add([&] {
            return "header counts " + std::to_string(header.miniFATSectorCount) + " MiniFAT sectors, its chain has " +
                   std::to_string(miniFATLength);
        });
    // Each stream's chain, in the FAT or the MiniFAT, in one pass over the records.
    const auto cutoff = static_cast<std::uint64_t>(header.miniStreamCutoff);
    const auto& records = file.entries();
    const auto& miniFAT = file.miniFAT();
    const auto unit = static_cast<std::uint64_t>(header.miniSectorSize);
    // Mini sectors live inside the stream of entry 0, so its byte size fixes how many there are. A
    // zero mini sector size gives an empty table instead of a division by zero.
    Claims mini(static_cast<std::size_t>(unit == 0 ? 0 : unitsFor(records.record(0).byteSize(), unit)), "mini sector",
                findings);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto record = records.record(i);
        const auto type = record.type();
        if (type != EntryType::root && type != EntryType::stream) continue;
        const auto byteSize = record.byteSize();
        const auto start = record.startSector();
        // Entry indexes start at 0, so they never meet the negative numbers for nobody and for the
        // tables.
        const auto holder = static_cast<std::int32_t>(i);
        // The root's stream is always chained in the FAT; other streams go by size. With a cutoff
        // of 4096 and sectors of 512 and 64, a stream of 4096 bytes needs 8 sectors, while one of
        // 4095 needs 64 mini sectors. An empty stream below the cutoff is not walked, whatever its
        // start sector.
        if (type == EntryType::root || byteSize >= cutoff) {
            if (byteSize == 0 && start == cfbEndOfChain) continue;
            const auto what = entryName(file, i);
            expectLength(findings, what, sectors.walk(start, fat, holder, what), unitsFor(byteSize, size));
        } else if (unit != 0 && byteSize != 0) {
            const auto what = entryName(file, i);
            expectLength(findings, what, mini.walk(start, miniFAT, holder, what), unitsFor(byteSize, unit));
        }
    }
    // Must stay after all the walks, because a sector counts as leaked only when nothing has
    // claimed it. The FAT may have more slots than the file has sectors, so the first loop also
    // stops at the last valid one.
    if (!findings.countsLeaks()) return;
    for (std::size_t sid = 0; sid < fat.size() && static_cast<std::int64_t>(sid) <= file.maxValidSid(); ++sid)
        if (fat[sid] != cfbFreeSector && !sectors.held(static_cast<std::uint32_t>(sid)))
            findings.add([&] { return "sector " + std::to_string(sid) + " is marked used but in no chain"; });
    for (std::size_t k = 0; k < miniFAT.size(); ++k)
        if (miniFAT[k] != cfbFreeSector && !mini.held(static_cast<std::uint32_t>(k)))
            findings.add([&] { return "mini sector " + std::to_string(k) + " is marked used but in no chain"; });
}

// Two links to one entry: one storage's children read under another's.
void checkTree(const CFBFile& file, Findings& findings) {
    if (file.index().linksAnEntryTwice())
        findings.add([] { return std::string("an entry is linked from two places in the directory"); });
}

void checkAll(const CFBFile& file, Findings& findings) {
    checkLinks(file, findings);
    checkTree(file, findings);
    checkSectors(file, findings);
}

} // namespace

std::vector<std::string> CFBStrictCheck::problems(const CFBFile& file) {
    std::vector<std::string> out;
    Findings findings(&out, true);
    checkAll(file, findings);
    return out;
}

void CFBStrictCheck::require(const CFBFile& file) {
    if (!problems(file).empty()) throwCFBFailure(CFBFailure::corruptDirectory);
}

// Without a word list the findings cost no strings. It leaves out checkLinks and the leak pass, so
// it can accept a file that require refuses.
void CFBStrictCheck::requireWhole(const CFBFile& file) {
    Findings findings(nullptr, false);
    checkTree(file, findings);
    checkSectors(file, findings);
    if (findings.found()) throwCFBFailure(CFBFailure::corruptDirectory);
}

} // namespace morvane
