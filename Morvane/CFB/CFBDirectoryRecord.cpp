#include "Morvane/CFB/CFBDirectoryRecord.h"
#include "Morvane/CFB/UTF16Text.h"
#include <algorithm>
#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {
namespace {

#if defined(__SSE2__)
// The first `units` units of the name field (at most 32) narrowed to their low bytes into `ascii`,
// sixteen at a time; bit i set when unit i is not ASCII (at or above 0x80). Bits and bytes past
// `units` may be set too.
[[gnu::always_inline]] inline std::uint32_t narrowUnits(const std::uint8_t* record, char* ascii,
                                                         std::size_t units) {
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

// ASCII names, the usual case, are narrowed in place, sixteen units at a time.
void decodeName(const std::uint8_t* record, CFBEntryName& into) {
    const std::size_t units = CFBDirectoryRecord::unitsIn(loadU16LE(record + 64));
    if (units == 0) {
        into.resize(0);
        return;
    }
    const std::uint32_t wide = narrowUnits(record, into.buffer(), units) & ((1u << units) - 1);
    if (wide == 0) into.resize(units);
    else decodeWideName(record, units, into);
}

} // namespace

std::span<const std::uint8_t, 16> CFBDirectoryRecord::classID() const {
    static constexpr std::array<std::uint8_t, 16> none{};
    return parses() ? std::span<const std::uint8_t, 16>(bytes_ + 80, 16) : std::span<const std::uint8_t, 16>(none);
}

// Every field is read before any is stored, so that the stores, which might alias the record,
// need not be followed by reading it again.
bool CFBDirectoryRecord::gather(Links& links, Facts& facts, char* name) const {
    const Links linked = this->links();
    if (!parses()) {
        links = linked;
        facts = {0, 0, EntryType::empty, {}};
        return true;
    }
    const Facts read = this->facts();
    const std::size_t units = linked.units;
    const bool ascii = units == 0 || (narrowUnits(bytes_, name, units) & ((1u << units) - 1)) == 0;
    links = linked;
    facts = read;
    return ascii;
}

CFBEntryName CFBDirectoryRecord::name() const {
    CFBEntryName out;
    if (parses()) decodeName(bytes_, out);
    return out;
}

bool CFBDirectoryRecord::isASCII(std::string_view text) {
    std::size_t at = 0;
    std::uint64_t high = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        high |= word;
    }
    for (; at < text.size(); ++at)
        high |= static_cast<unsigned char>(text[at]);
    return (high & 0x8080808080808080ULL) == 0;
}

// The text's first 32 bytes widened to units at once; a longer ASCII text names no record, whose
// name holds 31 units at most.
CFBDirectoryRecord::Sought::Sought(std::string_view text) : text_(text) {
    if (text.size() > units_.size() / 2) {
        ascii_ = isASCII(text);
        return;
    }
    alignas(16) std::uint8_t bytes[32] = {};
    std::memcpy(bytes, text.data(), text.size());
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i second = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16));
    ascii_ = _mm_movemask_epi8(_mm_or_si128(first, second)) == 0;
    auto* into = reinterpret_cast<__m128i*>(units_.data());
    _mm_storeu_si128(into, _mm_unpacklo_epi8(first, zero));
    _mm_storeu_si128(into + 1, _mm_unpackhi_epi8(first, zero));
    _mm_storeu_si128(into + 2, _mm_unpacklo_epi8(second, zero));
    _mm_storeu_si128(into + 3, _mm_unpackhi_epi8(second, zero));
#else
    ascii_ = isASCII(text);
    units_.fill(0);
    for (std::size_t k = 0; k < text.size(); ++k)
        units_[2 * k] = bytes[k];
#endif
}

// A non-empty ASCII text names only a name of as many units, each that character: any other unit
// decodes to bytes at or above 0x80, and a name that does not decode reads as "".
bool CFBDirectoryRecord::nameIs(const Sought& name) const {
    const auto text = name.text_;
    if (!parses()) return text.empty();
    if (name.ascii_ && !text.empty())
        return nameUnits() == text.size() && unitsAre(name);
    CFBEntryName stored;
    decodeName(bytes_, stored);
    return stored == text;
}

CFBDirectoryEntry CFBDirectoryRecord::entry() const {
    CFBDirectoryEntry out;
    if (!parses()) return out;
    decodeName(bytes_, out.name);
    out.type = static_cast<EntryType>(bytes_[66]);
    out.leftID = loadU32LE(bytes_ + 68);
    out.rightID = loadU32LE(bytes_ + 72);
    out.childID = loadU32LE(bytes_ + 76);
    std::copy_n(bytes_ + 80, 16, out.classID.begin());
    out.startSector = loadU32LE(bytes_ + 116);
    out.byteSize = loadU64LE(bytes_ + 120);
    return out;
}

} // namespace morvane
