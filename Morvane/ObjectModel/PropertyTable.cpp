/*
 * Turns a stream of a 4-byte header, 6-byte entries and packed values into records with absolute
 * offsets, and hands values out as copies. Both public parsers share one routine and differ only
 * in whether the table's blob is a copy or the caller's stream. Lookups then go through the
 * header's view, so they follow its rule for duplicate pids.
 */
#include "Morvane/ObjectModel/PropertyTable.h"

#include <algorithm>
#include <cstring>

namespace morvane {

namespace {
constexpr std::uint8_t littleEndianMark = 0x4C;
constexpr std::size_t headerSize = 4;
constexpr std::size_t entrySize = 6;
} // namespace

std::optional<PropertyTable> PropertyTable::parse(std::span<const std::uint8_t> stream,
                                                  std::pmr::memory_resource& memory) {
    return parse(stream, memory, false);
}

std::optional<PropertyTable> PropertyTable::parseInPlace(std::span<const std::uint8_t> stream,
                                                         std::pmr::memory_resource& memory) {
    return parse(stream, memory, true);
}

std::optional<PropertyTable> PropertyTable::parse(std::span<const std::uint8_t> stream,
                                                  std::pmr::memory_resource& memory, bool inPlace) {
    // The size test must come first: it is what allows reading the mark here and the count at
    // bytes 2 and 3.
    if (stream.size() < headerSize || stream[0] != littleEndianMark) return std::nullopt;
    const std::size_t count = loadU16LE(stream.data() + 2);
    if (headerSize + entrySize * count > stream.size()) return std::nullopt;

    // The records first, then the bytes unless they are read in place, in one block.
    const std::size_t recordBytes = sizeof(Record) * count;
    const std::size_t copied = inPlace ? 0 : stream.size();
    // Records lead the block because they need its alignment; the bytes behind them need none.
    auto* block = static_cast<std::uint8_t*>(memory.allocate(recordBytes + copied, alignof(Record)));
    auto* records = reinterpret_cast<Record*>(block);
    std::size_t kept = 0;
    // Entries store lengths but no offsets, so positions are running sums. With two entries of
    // lengths 4 and 8, the values start at 16 and 20 and the stream needs 28 bytes.
    std::uint64_t valueOffset = headerSize + entrySize * count;
    for (std::size_t k = 0; k < count; ++k) {
        const auto* entry = stream.data() + headerSize + entrySize * k;
        const std::uint32_t length = loadU16LE(entry + 4);
        // Later positions depend on this length, so parsing stops here instead of skipping the
        // entry; the records already kept stay valid.
        if (valueOffset + length > stream.size()) break;
        new (records + kept++) Record{loadU16LE(entry), loadU16LE(entry + 2), static_cast<std::uint32_t>(valueOffset), length};
        valueOffset += length;
    }
    const std::uint8_t* bytes = stream.data();
    // The whole stream is copied, header included, so the same offsets hold for both kinds of
    // table.
    if (!inPlace) bytes = static_cast<const std::uint8_t*>(std::memcpy(block + recordBytes, stream.data(), stream.size()));
    PropertyTable table;
    table.records_ = {records, kept};
    table.blob_ = {bytes, stream.size()};
    return table;
}


std::optional<Bytes> PropertyTable::bytes(std::uint16_t pid) const {
    const auto value = view(pid);
    // A record of length zero gives empty bytes, not nothing.
    if (!value) return std::nullopt;
    return Bytes(value->begin(), value->end());
}

std::optional<ByteReader> PropertyTable::reader(std::uint16_t pid) const {
    auto value = bytes(pid);
    if (!value) return std::nullopt;
    return ByteReader(std::move(*value));
}

std::vector<std::uint16_t> PropertyTable::pids() const {
    std::vector<std::uint16_t> out;
    out.reserve(records_.size());
    for (const auto& r : records_) out.push_back(r.pid);
    return out;
}

} // namespace morvane
