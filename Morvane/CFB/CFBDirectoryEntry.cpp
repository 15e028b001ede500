#include "Morvane/CFB/CFBDirectoryEntry.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/UTF16Text.h"
#include <algorithm>

namespace morvane {
namespace {

// The stored name: the first min(length, 64) - 2 bytes; an odd last byte is dropped. ASCII names,
// the usual case, are copied straight across.
void decodeName(const std::uint8_t* record, CFBEntryName& into) {
    const std::size_t length = loadU16LE(record + 64);
    if (length < 3) {
        into.resize(0);
        return;
    }
    std::size_t count = std::min<std::size_t>(length, 64) - 2;
    count -= count % 2;
    char* ascii = into.buffer();
    bool plain = true;
    for (std::size_t i = 0; i < count / 2; ++i) {
        const std::uint8_t low = record[2 * i];
        plain &= record[2 * i + 1] == 0 && low < 0x80;
        ascii[i] = static_cast<char>(low);
    }
    if (plain) into.resize(count / 2);
    else into.assign(decodeUTF16LE({record, count}).value_or(std::string{}));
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
    return parsingRecord(bytes.data() + at);
}

std::optional<CFBDirectoryEntry> CFBDirectoryEntry::parsingRecord(const std::uint8_t* record) {
    CFBDirectoryEntry entry;
    if (!assignRecord(entry, record)) return std::nullopt;
    return entry;
}

bool CFBDirectoryEntry::assignRecord(CFBDirectoryEntry& entry, const std::uint8_t* record) {
    const auto type = entryTypeFromStored(record[66]);
    if (!type) return false;
    decodeName(record, entry.name);
    entry.type = *type;
    entry.leftID = loadU32LE(record + 68);
    entry.rightID = loadU32LE(record + 72);
    entry.childID = loadU32LE(record + 76);
    std::copy_n(record + 80, 16, entry.classID.begin());
    entry.startSector = loadU32LE(record + 116);
    entry.byteSize = loadU64LE(record + 120);
    return true;
}

} // namespace morvane
