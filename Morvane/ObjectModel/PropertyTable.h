#pragma once
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/Bytes.h"
#include <algorithm>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <vector>

namespace morvane {

// The parsed "properties" stream of one object: records pointing into the stream's bytes. Parsing
// copies the bytes and the records into one block of the memory it is given, which must outlive
// the table and its copies (an object store's arena, released at once). When several records
// carry a pid the last one wins.
class PropertyTable {
public:
    struct Record {
        std::uint16_t pid = 0;
        std::uint16_t format = 0; // stored form
        std::uint32_t offset = 0; // position of the value in the blob
        std::uint32_t length = 0;
        bool operator==(const Record&) const = default;
    };

    // The empty table: no bytes, no records.
    PropertyTable() = default;
    static PropertyTable empty() { return {}; }

    // Parses a "properties" stream into `memory`; nothing when it is not a little-endian table or
    // its entries do not fit. A value running past the end ends the table there.
    static std::optional<PropertyTable> parse(std::span<const std::uint8_t> stream, std::pmr::memory_resource& memory);
    // The same with the records alone in `memory`: the table reads its values from `stream` in
    // place, which must outlive it and its copies.
    static std::optional<PropertyTable> parseInPlace(std::span<const std::uint8_t> stream,
                                                     std::pmr::memory_resource& memory);

    std::span<const std::uint8_t> blob() const { return blob_; }
    std::span<const Record> records() const { return records_; }
    // The record that wins for a pid, or null. Tables are short: the last record is read first.
    const Record* record(std::uint16_t pid) const {
        for (auto k = records_.size(); k-- > 0;)
            if (records_[k].pid == pid) return &records_[k];
        return nullptr;
    }

    bool has(std::uint16_t pid) const { return record(pid) != nullptr; }
    // The value of a pid, copied; nothing without a record.
    std::optional<Bytes> bytes(std::uint16_t pid) const;
    // The value of a pid as a view into the blob (valid while the table's memory lives).
    std::optional<std::span<const std::uint8_t>> view(std::uint16_t pid) const {
        const Record* found = record(pid);
        if (!found) return std::nullopt;
        return value(*found);
    }
    // The same for one of the table's records.
    std::span<const std::uint8_t> value(const Record& record) const {
        const std::size_t start = std::min<std::size_t>(record.offset, blob_.size());
        const std::size_t end = std::min<std::size_t>(std::size_t{record.offset} + record.length, blob_.size());
        return blob_.subspan(start, end - start);
    }
    // A cursor over a copy of the value.
    std::optional<ByteReader> reader(std::uint16_t pid) const;
    std::optional<std::uint16_t> format(std::uint16_t pid) const {
        const Record* found = record(pid);
        if (!found) return std::nullopt;
        return found->format;
    }
    // Every record's pid in stored order, duplicates included.
    std::vector<std::uint16_t> pids() const;

private:
    static std::optional<PropertyTable> parse(std::span<const std::uint8_t> stream, std::pmr::memory_resource& memory,
                                              bool inPlace);

    std::span<const std::uint8_t> blob_;
    std::span<const Record> records_;
};

} // namespace morvane
