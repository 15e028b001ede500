#include "Morvane/ObjectModel/PropertyTable.h"

#include <algorithm>

namespace morvane {

namespace {
constexpr std::uint8_t littleEndianMark = 0x4C;
constexpr std::size_t headerSize = 4;
constexpr std::size_t entrySize = 6;
} // namespace

std::optional<PropertyTable> PropertyTable::parse(Bytes streamBytes) {
    if (streamBytes.size() < headerSize || streamBytes[0] != littleEndianMark) return std::nullopt;
    const std::size_t count = loadU16LE(streamBytes.data() + 2);
    if (headerSize + entrySize * count > streamBytes.size()) return std::nullopt;

    PropertyTable table;
    table.records_.reserve(count);
    std::uint64_t valueOffset = headerSize + entrySize * count;
    for (std::size_t k = 0; k < count; ++k) {
        const auto* entry = streamBytes.data() + headerSize + entrySize * k;
        const std::uint32_t length = loadU16LE(entry + 4);
        if (valueOffset + length > streamBytes.size()) break;
        table.records_.push_back({loadU16LE(entry), loadU16LE(entry + 2), static_cast<std::uint32_t>(valueOffset), length});
        valueOffset += length;
    }
    table.blob_ = std::move(streamBytes);
    return table;
}

const PropertyTable::Record* PropertyTable::find(std::uint16_t pid) const {
    const auto it = std::find_if(records_.rbegin(), records_.rend(), [pid](const Record& r) { return r.pid == pid; });
    return it == records_.rend() ? nullptr : &*it;
}

std::optional<std::span<const std::uint8_t>> PropertyTable::view(std::uint16_t pid) const {
    const Record* record = find(pid);
    if (!record) return std::nullopt;
    const auto& all = blob();
    const std::size_t start = std::min<std::size_t>(record->offset, all.size());
    const std::size_t end = std::min<std::size_t>(std::size_t{record->offset} + record->length, all.size());
    return std::span<const std::uint8_t>(all.data() + start, end - start);
}

std::optional<Bytes> PropertyTable::bytes(std::uint16_t pid) const {
    const auto value = view(pid);
    if (!value) return std::nullopt;
    return Bytes(value->begin(), value->end());
}

std::optional<ByteReader> PropertyTable::reader(std::uint16_t pid) const {
    const auto value = view(pid);
    if (!value) return std::nullopt;
    const auto start = static_cast<std::size_t>(value->data() - blob().data());
    return ByteReader(blob(), start, start + value->size());
}

std::optional<std::uint16_t> PropertyTable::format(std::uint16_t pid) const {
    const Record* record = find(pid);
    if (!record) return std::nullopt;
    return record->format;
}

std::vector<std::uint16_t> PropertyTable::pids() const {
    std::vector<std::uint16_t> out;
    out.reserve(records_.size());
    for (const auto& r : records_) out.push_back(r.pid);
    return out;
}

} // namespace morvane
