#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace norvi::rename {

// Constants of the compiled knowledge-base buffer and the automaton's alphabet.
class KBBinaryFormat {
public:
    enum class Section : std::uint8_t {
        gotoTable,
        fail,
        outputOffsets,
        outputData,
        patternLengths,
        formCategoryCount,
        ownerOffsets,
        ownerData,
        entries,
        strings,
    };

    KBBinaryFormat() = delete;

    static constexpr std::string_view magic = "NRKB";
    static constexpr std::uint32_t formatNumber = 3;
    // Bumped whenever compilation rules change without a change of layout, so that the cache key of a
    // document changes and tables built by older rules are never reused.
    static constexpr std::uint32_t rulesRevision = 1;
    static constexpr std::size_t headerSize = 128;
    static constexpr std::size_t sectionCount = 10;
    static constexpr std::size_t sectionTableOffset = 48;
    static constexpr std::size_t digestOffset = 16;
    static constexpr std::size_t digestSize = 32;
    static constexpr std::size_t entryRecordSize = 28;
    static constexpr std::int32_t alphabetSize = 37;
    static constexpr std::uint8_t noOption = 0xFF;
    static constexpr std::uint32_t noString = 0xFFFFFFFF;

    // Byte value 0..127 -> symbol: a-z 0..25, 0-9 26..35, space 36, anything else -1.
    static const std::array<std::int8_t, 128>& asciiOrdinals();
    // Symbol of any byte, -1 when it has none (bytes of 128 and more included).
    static std::int32_t ordinal(std::uint8_t byte) {
        return byte < 128 ? asciiOrdinals()[byte] : -1;
    }
};

} // namespace norvi::rename
