#pragma once
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/CFBDirectoryEntry.h"
#include "Morvane/CFB/CFBEntryName.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace morvane {

// One 128-byte record of the directory, read in place: each field is decoded when asked, as the
// entry made from the record holds it (the placeholder's, for a record whose type byte is not 0,
// 1, 2 or 5).
class CFBDirectoryRecord {
public:
    using EntryType = CFBDirectoryEntry::EntryType;

    explicit CFBDirectoryRecord(const std::uint8_t* bytes) : bytes_(bytes) {}

    // Whether the type byte is 0, 1, 2 or 5.
    bool parses() const {
        const std::uint8_t stored = bytes_[66];
        return stored < 8 && ((1u << stored) & 0b100111u) != 0;
    }
    EntryType type() const { return parses() ? static_cast<EntryType>(bytes_[66]) : EntryType::empty; }
    std::uint32_t leftID() const { return link(68); }
    std::uint32_t rightID() const { return link(72); }
    std::uint32_t childID() const { return link(76); }
    std::uint32_t startSector() const { return parses() ? loadU32LE(bytes_ + 116) : 0; }
    std::uint64_t byteSize() const { return parses() ? loadU64LE(bytes_ + 120) : 0; }
    // The stored class id bytes.
    std::span<const std::uint8_t, 16> classID() const;
    CFBEntryName name() const;
    // The units the stored name holds: min(length, 64) - 2 bytes, an odd last byte dropped.
    std::size_t nameUnits() const { return parses() ? unitsIn(loadU16LE(bytes_ + 64)) : 0; }
    static std::size_t unitsIn(std::size_t storedLength) { return unitsOfLength[std::min<std::size_t>(storedLength, 64)]; }

    // The fields a walk of the tree reads, decoded at once.
    struct Links {
        std::uint32_t left, right;
        std::uint32_t child; // none for an entry that is neither a storage nor the root
        std::uint8_t units;  // of the name
    };
    Links links() const {
        constexpr std::uint32_t none = 0xFFFFFFFF;
        if (!parses()) return {none, none, none, 0};
        const auto type = static_cast<EntryType>(bytes_[66]);
        const bool holdsChildren = type == EntryType::storage || type == EntryType::root;
        // All ones for an entry without children, with no branch: streams and storages alternate.
        const std::uint32_t child = loadU32LE(bytes_ + 76) | (static_cast<std::uint32_t>(holdsChildren) - 1);
        return {loadU32LE(bytes_ + 68), loadU32LE(bytes_ + 72), child,
                static_cast<std::uint8_t>(unitsIn(loadU16LE(bytes_ + 64)))};
    }

    // A name to look for, prepared once for the records it is compared with: an ASCII name is
    // matched by its length and its UTF-16 units, without decoding the records' names.
    class Sought {
    public:
        explicit Sought(std::string_view text);
        std::string_view text() const { return text_; }
        // Whether only a name of text().size() units may read this name: a non-empty ASCII name.
        bool hasLength() const { return ascii_ && !text_.empty(); }

    private:
        friend class CFBDirectoryRecord;
        std::string_view text_;
        bool ascii_ = false;
        std::array<std::uint8_t, 2 * 32> units_; // the ASCII text's units, when it has 32 bytes at most
    };
    bool nameIs(const Sought& name) const;
    // The fields readers of streams and objects ask, decoded at once.
    struct Facts {
        std::uint64_t byteSize;
        std::uint32_t startSector;
        EntryType type;
        std::array<std::uint8_t, 16> classID;
    };
    Facts facts() const {
        if (!parses()) return {0, 0, EntryType::empty, {}};
        Facts out{loadU64LE(bytes_ + 120), loadU32LE(bytes_ + 116), static_cast<EntryType>(bytes_[66]), {}};
        std::copy_n(bytes_ + 80, out.classID.size(), out.classID.begin());
        return out;
    }
    // Everything a pass over the directory takes of a record at once: its links(), its facts, and
    // its name narrowed to one byte a unit at `name` when every unit is ASCII (as name() decodes
    // it); whether it is. Writes up to 32 bytes at `name`, past the name too.
    bool gather(Links& links, Facts& facts, char* name) const;
    // The same for a non-empty ASCII name and a record whose name has as many units: their units
    // compared eight bytes at a time, inside the 64 bytes each holds.
    bool unitsAre(const Sought& name) const {
        const std::size_t bytes = 2 * name.text_.size();
        const std::uint8_t* const units = name.units_.data();
        std::uint64_t differ = 0;
        std::size_t at = 0;
        for (; at + 8 <= bytes; at += 8)
            differ |= loadU64LE(bytes_ + at) ^ loadU64LE(units + at);
        if (at < bytes) differ |= (loadU64LE(bytes_ + at) ^ loadU64LE(units + at)) & (~0ULL >> (64 - 8 * (bytes - at)));
        return differ == 0;
    }
    static bool isASCII(std::string_view text);

    CFBDirectoryEntry entry() const;

private:
    // unitsIn for each stored length up to 64, the field's size.
    static constexpr auto unitsOfLength = [] {
        std::array<std::uint8_t, 65> units{};
        for (std::size_t length = 3; length <= 64; ++length)
            units[length] = static_cast<std::uint8_t>((length - 2) / 2);
        return units;
    }();

    std::uint32_t link(std::size_t at) const { return parses() ? loadU32LE(bytes_ + at) : 0xFFFFFFFF; }

    const std::uint8_t* bytes_;
};

} // namespace morvane
