/*
 * Turns stored records into entries: both parsing functions end in `assignRecord`, which leaves
 * judging and decoding the bytes to CFBDirectoryRecord.
 */
#include "Morvane/CFB/CFBDirectoryEntry.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/CFBDirectoryRecord.h"

namespace morvane {

std::optional<CFBDirectoryEntry::EntryType> entryTypeFromStored(std::uint8_t stored) {
    using T = CFBDirectoryEntry::EntryType;
    switch (stored) {
    case 0:
        return T::empty;
    case 1:
        return T::storage;
    case 2:
        return T::stream;
    case 5:
        return T::root;
    default:
        return std::nullopt;
    }
}

std::optional<CFBDirectoryEntry> CFBDirectoryEntry::parsing(const Bytes& bytes, std::int64_t at) {
    // The offset is checked first so the subtraction cannot wrap: of 200 bytes, offset 72 leaves
    // exactly 128 and passes, 73 fails.
    if (at < 0 || static_cast<std::uint64_t>(at) > bytes.size() ||
        bytes.size() - static_cast<std::size_t>(at) < byteCount)
        return std::nullopt;
    return parsingRecord(bytes.data() + at);
}

std::optional<CFBDirectoryEntry> CFBDirectoryEntry::parsingRecord(const std::uint8_t* record) {
    CFBDirectoryEntry entry;
    if (!assignRecord(entry, record)) return std::nullopt;
    return entry;
}

bool CFBDirectoryEntry::assignRecord(CFBDirectoryEntry& entry, const std::uint8_t* record) {
    const CFBDirectoryRecord stored(record);
    // The test comes before the assignment because the constructor ignores the result and relies
    // on its default member values surviving a failure.
    if (!stored.parses()) return false;
    entry = stored.entry();
    return true;
}

} // namespace morvane
