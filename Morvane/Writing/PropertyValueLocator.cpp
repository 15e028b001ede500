/*
 * Finds where each property value lies by adding up the lengths in the entry list, since the
 * entries hold no offsets.
 */
#include "Morvane/Writing/PropertyValueLocator.h"
#include "Morvane/CFB/ByteReader.h"

namespace morvane {

std::optional<PropertyValueLocator::Table> PropertyValueLocator::table(const Bytes& stream) {
    if (stream.size() < 4 || stream[0] != 0x4C) return std::nullopt;
    const std::size_t n = loadU16LE(stream.data() + 2);
    if (stream.size() < 4 + 6 * n) return std::nullopt;
    Table out;
    out.declaredCount = n;
    // Values follow the entry list back to back, so two entries of lengths 4 and 10 give offsets
    // 16 and 20.
    std::uint64_t offset = 4 + 6 * n;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t* e = stream.data() + 4 + 6 * k;
        const std::uint16_t length = loadU16LE(e + 4);
        // The shortened list is still returned; declaredCount lets complete() tell it from a full
        // one.
        if (offset + length > stream.size()) break;
        out.entries.push_back({loadU16LE(e), loadU16LE(e + 2), static_cast<std::int64_t>(offset), length});
        offset += length;
    }
    return out;
}

std::optional<std::vector<PropertyValueLocator::Entry>> PropertyValueLocator::entries(const Bytes& stream) {
    auto located = table(stream);
    if (!located) return std::nullopt;
    return std::move(located->entries);
}

} // namespace morvane
