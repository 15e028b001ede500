#include "Morvane/CFB/CFBDirectoryEntry.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/UTF16Text.h"
#include <algorithm>

namespace morvane {
namespace {

// The stored name: the first min(length, 64) - 2 bytes; an odd last byte is dropped.
std::string decodeName(const std::uint8_t* record) {
    const std::size_t length = loadU16LE(record + 64);
    if (length < 3) return {};
    std::size_t count = std::min<std::size_t>(length, 64) - 2;
    count -= count % 2;
    return decodeUTF16LE({record, count}).value_or(std::string{});
}

} // namespace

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
    if (at < 0 || static_cast<std::uint64_t>(at) > bytes.size() ||
        bytes.size() - static_cast<std::size_t>(at) < byteCount)
        return std::nullopt;
    const std::uint8_t* record = bytes.data() + at;
    const auto type = entryTypeFromStored(record[66]);
    if (!type) return std::nullopt;
    CFBDirectoryEntry entry;
    entry.name = decodeName(record);
    entry.type = *type;
    entry.leftID = loadU32LE(record + 68);
    entry.rightID = loadU32LE(record + 72);
    entry.childID = loadU32LE(record + 76);
    std::copy_n(record + 80, 16, entry.classID.begin());
    entry.startSector = loadU32LE(record + 116);
    entry.byteSize = loadU64LE(record + 120);
    return entry;
}

} // namespace morvane
