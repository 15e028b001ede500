#pragma once
#include "Morvane/CFB/Bytes.h"
#include <cstdint>
#include <optional>
#include <vector>

namespace morvane {

// Where each value of a "properties" stream lies, for rewriting the stream.
class PropertyValueLocator {
public:
    struct Entry {
        std::uint16_t pid = 0;
        std::uint16_t format = 0;
        std::int64_t offset = 0; // of the value inside the stream
        std::int64_t length = 0;
        bool operator==(const Entry&) const = default;
    };
    struct Table {
        std::vector<Entry> entries;
        std::size_t declaredCount = 0; // the count the table header gives
        // Every declared entry located, its value inside the stream.
        bool complete() const { return entries.size() == declaredCount; }
    };

    // Nothing when the stream is not a little-endian table or too short for its entry list; a
    // value that runs past the end ends the list there.
    static std::optional<Table> table(const Bytes& stream);
    static std::optional<std::vector<Entry>> entries(const Bytes& stream);
};

} // namespace morvane
