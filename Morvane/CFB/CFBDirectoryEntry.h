#pragma once
#include "Morvane/CFB/Bytes.h"
#include "Morvane/CFB/CFBEntryName.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace morvane {

// One 128-byte record of the directory.
struct CFBDirectoryEntry {
    enum class EntryType : std::uint8_t { empty = 0, storage = 1, stream = 2, root = 5 };
    static constexpr std::size_t byteCount = 128;

    CFBDirectoryEntry() = default;
    // The 128 bytes at `record`, or the placeholder when its type byte is not 0, 1, 2 or 5.
    explicit CFBDirectoryEntry(const std::uint8_t* record) { assignRecord(*this, record); }

    CFBEntryName name;
    EntryType type = EntryType::empty;
    std::uint32_t leftID = 0xFFFFFFFF;
    std::uint32_t rightID = 0xFFFFFFFF;
    std::uint32_t childID = 0xFFFFFFFF;
    std::array<std::uint8_t, 16> classID{}; // the stored bytes; AUID(bytesLE) reads them
    std::uint32_t startSector = 0;
    std::uint64_t byteSize = 0;

    // The record at `offset` of `bytes`; nothing when fewer than 128 bytes remain or the type byte
    // is not 0, 1, 2 or 5.
    static std::optional<CFBDirectoryEntry> parsing(const Bytes& bytes, std::int64_t at);
    // The record at `record`, which the caller guarantees holds 128 bytes.
    static std::optional<CFBDirectoryEntry> parsingRecord(const std::uint8_t* record);
    // Fills `entry` from the 128 bytes at `record`; false, leaving `entry` as it was, when the type
    // byte is not 0, 1, 2 or 5.
    static bool assignRecord(CFBDirectoryEntry& entry, const std::uint8_t* record);
    // The record kept in place of one that does not parse.
    static CFBDirectoryEntry placeholder() { return {}; }

    bool operator==(const CFBDirectoryEntry&) const = default;
};

// The entry type for a stored byte; nothing for 3, 4 and 6 and up.
std::optional<CFBDirectoryEntry::EntryType> entryTypeFromStored(std::uint8_t stored);

} // namespace morvane
