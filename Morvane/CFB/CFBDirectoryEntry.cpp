#include "Morvane/CFB/CFBDirectoryEntry.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/UTF16Text.h"
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {
namespace {

#if defined(__SSE2__)
// The first `units` units of the name field (at most 32) narrowed to their low bytes into `ascii`,
// sixteen at a time; bit i set when unit i is not ASCII (at or above 0x80). Bits and bytes past
// `units` may be set too.
std::uint32_t narrowUnits(const std::uint8_t* record, char* ascii, std::size_t units) {
    const __m128i wideBits = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    std::uint32_t wide = 0;
    for (std::size_t half = 0; half < 2 && 16 * half < units; ++half) {
        const auto* at = reinterpret_cast<const __m128i*>(record + 32 * half);
        const __m128i first = _mm_loadu_si128(at), second = _mm_loadu_si128(at + 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(ascii + 16 * half), _mm_packus_epi16(first, second));
        // One byte per unit: 0xFF where the unit is ASCII.
        const __m128i ascii16 = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(first, wideBits), zero),
                                                _mm_cmpeq_epi16(_mm_and_si128(second, wideBits), zero));
        wide |= (~static_cast<std::uint32_t>(_mm_movemask_epi8(ascii16)) & 0xFFFF) << (16 * half);
    }
    return wide;
}
#else
// Four UTF-16LE units of `word` narrowed to their low bytes, in order.
std::uint32_t lowBytes(std::uint64_t word) {
    word &= 0x00FF00FF00FF00FFULL;
    word = (word | word >> 8) & 0x0000FFFF0000FFFFULL;
    return static_cast<std::uint32_t>(word | word >> 16);
}

std::uint32_t narrowUnits(const std::uint8_t* record, char* ascii, std::size_t units) {
    std::uint32_t wide = 0;
    for (std::size_t at = 0; at < units; at += 4) {
        const std::uint64_t word = loadU64LE(record + 2 * at);
        storeU32LE(reinterpret_cast<std::uint8_t*>(ascii + at), lowBytes(word));
        for (std::size_t k = 0; k < 4; ++k)
            if ((word >> (16 * k)) & 0xFF80) wide |= 1u << (at + k);
    }
    return wide;
}
#endif

// A name with a unit past ASCII; out of line, so that the usual path needs no stack frame.
[[gnu::noinline]] void decodeWideName(const std::uint8_t* record, std::size_t units, CFBEntryName& into) {
    into.assign(decodeUTF16LE({record, 2 * units}).value_or(std::string{}));
}

// The stored name: the first min(length, 64) - 2 bytes; an odd last byte is dropped. ASCII names,
// the usual case, are narrowed in place, sixteen units at a time.
void decodeName(const std::uint8_t* record, CFBEntryName& into) {
    const std::size_t length = loadU16LE(record + 64);
    if (length < 3) {
        into.resize(0);
        return;
    }
    const std::size_t units = (std::min<std::size_t>(length, 64) - 2) / 2;
    const std::uint32_t wide = narrowUnits(record, into.buffer(), units) & ((1u << units) - 1);
    if (wide == 0) into.resize(units);
    else decodeWideName(record, units, into);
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
    // 0, 1, 2 and 5, as entryTypeFromStored tells them, in one test.
    const std::uint8_t stored = record[66];
    if (stored >= 8 || ((1u << stored) & 0b100111u) == 0) return false;
    decodeName(record, entry.name);
    entry.type = static_cast<EntryType>(stored);
    entry.leftID = loadU32LE(record + 68);
    entry.rightID = loadU32LE(record + 72);
    entry.childID = loadU32LE(record + 76);
    std::copy_n(record + 80, 16, entry.classID.begin());
    entry.startSector = loadU32LE(record + 116);
    entry.byteSize = loadU64LE(record + 120);
    return true;
}

} // namespace morvane
