#pragma once
#include "Morvane/CFB/Bytes.h"
#include "Morvane/CFB/CFBDirectoryEntry.h"
#include "Morvane/CFB/CFBDirectoryRecord.h"
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace morvane {

// The directory's records, read in place: in the source's bytes when it holds them in memory, else
// in a copy of the directory's sectors. An entry is decoded from its record when asked, so opening
// a file makes no entry; a reader of one field reads it from the record.
class CFBDirectory {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = CFBDirectoryEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CFBDirectoryEntry;

        Iterator(const CFBDirectory& directory, std::size_t at) : directory_(&directory), at_(at) {}
        CFBDirectoryEntry operator*() const { return (*directory_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        const CFBDirectory* directory_;
        std::size_t at_;
    };

    CFBDirectory() = default;
    // The records of the directory's sectors, `sectorSize` bytes each (512 or 4096), starting at
    // `sectors` in chain order; `held`, when given, is the copy they lie in.
    CFBDirectory(std::vector<const std::uint8_t*> sectors, std::int64_t sectorSize, Bytes held = {});
    // A moved copy's bytes stay where they were, so the records' addresses hold.
    CFBDirectory(CFBDirectory&&) noexcept = default;
    CFBDirectory& operator=(CFBDirectory&&) noexcept = default;
    CFBDirectory(const CFBDirectory&) = delete;
    CFBDirectory& operator=(const CFBDirectory&) = delete;

    std::size_t size() const { return sectors_.size() << shift_; }
    bool empty() const { return sectors_.empty(); }
    // The record at `index`, below size().
    CFBDirectoryRecord record(std::size_t index) const {
        return CFBDirectoryRecord(sectors_[index >> shift_] + (index & mask_) * CFBDirectoryEntry::byteCount);
    }
    // The entry at `index`, below size(), as its record gives it.
    CFBDirectoryEntry operator[](std::size_t index) const { return record(index).entry(); }
    // The same, throwing std::out_of_range at or past size().
    CFBDirectoryEntry at(std::size_t index) const;
    // Calls `visit(index, record)` for every record, in order.
    template <typename Visit> void forEach(Visit visit) const {
        const std::size_t perSector = mask_ + 1;
        for (std::size_t s = 0; s < sectors_.size(); ++s)
            for (std::size_t k = 0; k < perSector; ++k)
                visit(s * perSector + k, CFBDirectoryRecord(sectors_[s] + k * CFBDirectoryEntry::byteCount));
    }
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

    // Entry by entry.
    friend bool operator==(const CFBDirectory& a, const CFBDirectory& b);

private:
    Bytes held_;
    std::vector<const std::uint8_t*> sectors_;
    unsigned shift_ = 0;   // log2 of the records per sector
    std::size_t mask_ = 0; // records per sector, less one
};

} // namespace morvane
