#include "Morvane/CFB/CFBDirectoryEntry.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/UTF16Text.h"
#include <algorithm>

namespace morvane {
namespace {

// Four UTF-16LE units of `word` narrowed to their low bytes, in order.
std::uint32_t lowBytes(std::uint64_t word) {
    word &= 0x00FF00FF00FF00FFULL;
    word = (word | word >> 8) & 0x0000FFFF0000FFFFULL;
    return static_cast<std::uint32_t>(word | word >> 16);
}

// The stored name: the first min(length, 64) - 2 bytes; an odd last byte is dropped. ASCII names,
// the usual case, are narrowed four units at a time.
void decodeName(const std::uint8_t* record, CFBEntryName& into) {
    const std::size_t length = loadU16LE(record + 64);
    if (length < 3) {
        into.resize(0);
        return;
    }
    const std::size_t units = (std::min<std::size_t>(length, 64) - 2) / 2;
    char* ascii = into.buffer();
    std::uint64_t wide = 0;
    for (std::size_t at = 0; at < units; at += 4) {
        const std::uint64_t word = loadU64LE(record + 2 * at);
        const std::size_t held = std::min<std::size_t>(units - at, 4);
        const std::uint64_t used = held == 4 ? ~0ULL : (1ULL << (16 * held)) - 1;
        wide |= word & used & 0xFF80FF80FF80FF80ULL;
        storeU32LE(reinterpret_cast<std::uint8_t*>(ascii + at), lowBytes(word));
    }
    if (wide == 0) into.resize(units);
    else into.assign(decodeUTF16LE({record, 2 * units}).value_or(std::string{}));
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
