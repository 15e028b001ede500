#pragma once
#include "Morvane/CFB/CFBDirectory.h"
#include <atomic>
#include <cstring>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace morvane {

// Children of every storage, computed once: a pre-order walk of each sibling tree (top, right
// subtree, left subtree), plus a look-up by (parent, exact name). A storage's children are searched
// in place, where their names' lengths, kept beside the list, rule out most of them; once a storage
// of many children has been searched several times, its children go into its own open-addressed
// table, whose slots keep part of each name's hash so that a probe reads an entry's name only when
// the hashes agree. A directory too large to stay in the processor's caches has every entry's
// facts and ASCII name (nearly all are) gathered on the one pass over its records, so that look-ups
// and readers of objects need not go back to records that lie far apart; a smaller one's records
// are read where asked. The directory must outlive the index and never change.
class CFBDirectoryIndex {
public:
    CFBDirectoryIndex() = default;
    explicit CFBDirectoryIndex(const CFBDirectory& directory)
        : CFBDirectoryIndex(directory, [](std::size_t, const CFBDirectoryRecord::Facts&) {}) {}
    // The same, calling `visit(i, facts)` for every record on the index's one pass over them.
    template <typename Visit> CFBDirectoryIndex(const CFBDirectory& directory, Visit visit);

    // The children of an entry; empty for an index outside [0, n).
    std::span<const std::int32_t> children(std::int64_t of) const {
        if (of < 0 || static_cast<std::size_t>(of) >= size_) return {};
        const auto begin = static_cast<std::size_t>(childStart_[static_cast<std::size_t>(of)]);
        const auto end = static_cast<std::size_t>(childStart_[static_cast<std::size_t>(of) + 1]);
        return {childList_.get() + begin, end - begin};
    }
    // The first child reached under that exact name, or -1. Safe from several threads.
    std::int32_t child(std::int32_t parent, std::string_view name) const;
    std::int32_t child(std::int32_t parent, const CFBDirectoryRecord::Sought& name) const;

    // The name of the entry at `entry`, below the directory's size, as its record decodes it: the
    // copy the index holds, or one decoded into `decoded` for a name that is not ASCII.
    std::string_view name(std::int32_t entry, CFBEntryName& decoded) const {
        const auto e = static_cast<std::size_t>(entry);
        if (names_ && nameAt_[e] != wideName) return {names_.get() + nameAt_[e], units_[e]};
        return (decoded = recordAt(entry).name()).view();
    }
    // Its record's nameUnits(), and its facts.
    std::size_t nameUnits(std::int32_t entry) const {
        return units_ ? units_[static_cast<std::size_t>(entry)] : recordAt(entry).nameUnits();
    }
    CFBDirectoryRecord::Facts facts(std::int32_t entry) const {
        return facts_ ? facts_[static_cast<std::size_t>(entry)] : recordAt(entry).facts();
    }
    CFBDirectoryEntry::EntryType type(std::int32_t entry) const {
        return facts_ ? facts_[static_cast<std::size_t>(entry)].type : recordAt(entry).type();
    }
    std::span<const std::uint8_t, 16> classID(std::int32_t entry) const {
        return facts_ ? std::span<const std::uint8_t, 16>(facts_[static_cast<std::size_t>(entry)].classID)
                      : recordAt(entry).classID();
    }
    // Whether the index gathered its entries' facts and names on its pass.
    bool gathered() const { return facts_ != nullptr; }

    // Directories of at least this many entries (4 MB of records) are gathered.
    static constexpr std::size_t gatheredFrom = 32768;

    // Where each entry's children start in childList(), and where the last one's end.
    std::span<const std::int32_t> childStart() const { return {childStart_.get(), childStart_ ? size_ + 1 : 0}; }
    std::span<const std::int32_t> childList() const { return {childList_.get(), listed_}; }
    // Whether some entry was listed under itself or under a storage after it: without one, every
    // chain of parents runs down to an entry without a parent.
    bool listsBackward() const { return listsBackward_; }
    // Whether a link led to an entry already listed: two links to one entry, which a whole directory
    // never has, so that an entry (and what lies under it) would be read under the wrong storage.
    bool linksAnEntryTwice() const { return linksTwice_; }

    // Storages with more children than this are looked up through a table, from their look-up
    // past `scansBeforeTable`.
    static constexpr std::size_t scanLimit = 8;
    static constexpr std::uint32_t scansBeforeTable = 8;

private:
    struct Slot {
        std::int32_t child = -1; // -1 empty
        std::uint32_t tag = 0;   // the high half of the name's hash
    };
    using Slots = std::vector<Slot>; // a power of two in size, at most half full
    // One storage's table, made by the look-up that follows its first scans; threads that race to
    // make it keep the first one published.
    struct Table {
        std::atomic<const Slots*> slots{nullptr};
        std::atomic<std::uint32_t> scans{0};
        ~Table() { delete slots.load(std::memory_order_relaxed); }
    };
    std::int32_t scan(std::span<const std::int32_t> list, const CFBDirectoryRecord::Sought& name) const;
    bool nameIs(std::int32_t entry, const CFBDirectoryRecord::Sought& name) const;
    // Whether an entry whose name has as many units as `name`'s non-empty ASCII text is named it.
    bool unitsAre(std::int32_t entry, const CFBDirectoryRecord::Sought& name) const {
        if (!names_) return recordAt(entry).unitsAre(name);
        const auto at = nameAt_[static_cast<std::size_t>(entry)];
        return at != wideName && std::memcmp(names_.get() + at, name.text().data(), name.text().size()) == 0;
    }
    static constexpr std::uint32_t wideName = 0xFFFFFFFF; // a name not copied: one unit is not ASCII
    // Room for every name copied, and for the 32 bytes the last one's copy may write.
    static std::size_t namesCapacity(std::size_t entries) { return entries * 31 + 32; }
    const Slots& build(Table& table, std::span<const std::int32_t> list) const;
    // The slot of the name `names(child)` tells a slot's child holds, or the empty one where it would go.
    template <typename Names> static std::size_t findSlot(const Slots& slots, std::size_t hash, Names names);
    CFBDirectoryRecord recordAt(std::int32_t entry) const { return directory_->record(static_cast<std::size_t>(entry)); }
    // Lists each storage's children from every entry's links, marking the links of those it lists.
    void list(CFBDirectoryRecord::Links* links);

    const CFBDirectory* directory_ = nullptr;
    std::size_t size_ = 0;   // entries
    std::size_t listed_ = 0; // entries listed under a storage
    // Arrays filled by position, never cleared first.
    std::unique_ptr<std::int32_t[]> childStart_;
    std::unique_ptr<std::int32_t[]> childList_;
    std::unique_ptr<std::uint8_t[]> childUnits_; // beside each listed child, the units of its name
    std::unique_ptr<std::int32_t[]> tableOf_; // its table, for a storage of more than `scanLimit` children only
    std::unique_ptr<Table[]> tables_;
    // In a gathered index, each entry's facts, its name's units, and where its ASCII name lies in
    // `names_`; none in another.
    std::unique_ptr<CFBDirectoryRecord::Facts[]> facts_;
    std::unique_ptr<std::uint8_t[]> units_;
    std::unique_ptr<std::uint32_t[]> nameAt_;
    std::unique_ptr<char[]> names_;
    bool listsBackward_ = false;
    bool linksTwice_ = false;
};

// The records are read once, in order, into a table of their links: the walks that list the
// children jump around the directory, and jump far less in that table than in the records.
template <typename Visit>
CFBDirectoryIndex::CFBDirectoryIndex(const CFBDirectory& directory, Visit visit)
    : directory_(&directory), size_(directory.size()) {
    const auto links = std::make_unique_for_overwrite<CFBDirectoryRecord::Links[]>(size_);
    if (size_ < gatheredFrom) {
        directory.forEach([&](std::size_t i, const CFBDirectoryRecord& record) {
            links[i] = record.links();
            visit(i, record.facts());
        });
        list(links.get());
        return;
    }
    facts_ = std::make_unique_for_overwrite<CFBDirectoryRecord::Facts[]>(size_);
    units_ = std::make_unique_for_overwrite<std::uint8_t[]>(size_);
    nameAt_ = std::make_unique_for_overwrite<std::uint32_t[]>(size_);
    names_ = std::make_unique_for_overwrite<char[]>(namesCapacity(size_));
    std::uint32_t copied = 0;
    directory.forEach([&](std::size_t i, const CFBDirectoryRecord& record) {
        const bool ascii = record.gather(links[i], facts_[i], names_.get() + copied);
        visit(i, facts_[i]);
        units_[i] = links[i].units;
        nameAt_[i] = ascii ? copied : wideName;
        if (ascii) copied += links[i].units;
    });
    list(links.get());
}

} // namespace morvane
