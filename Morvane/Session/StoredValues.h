#pragma once
#include "Morvane/ObjectModel/AAFObject.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Readers of values as an AAF stores them: texts, dates, indirect values, child storages and tagged values.
struct StoredValues {
    // Values are views of the stored bytes.
    using Value = std::optional<std::span<const std::uint8_t>>;

    // "YYYY-MM-DD hh:mm:ss" of an 8-byte AAF timestamp; nothing when shorter.
    static std::optional<std::string> dateString(const Value& bytes);
    // UTF-16LE up to the first NUL unit, unpaired surrogates as U+FFFD.
    static std::string utf16String(std::span<const std::uint8_t> bytes);
    // An indirect value as text: 32- or 64-bit integers in decimal, or UTF-16 text.
    static std::optional<std::string> indirectString(const Value& bytes);
    // The 32-bit integer at the start of an indirect value, whatever its type.
    static std::optional<std::int32_t> indirectI32(const Value& bytes);

    // A mob's tagged values: user attributes, then user comments.
    static std::vector<AAFObject> taggedValues(const AAFObject& mob);
    // Child storages whose name contains `text`, as objects, ordered by `storageNameIndex`.
    static std::vector<AAFObject> namedChildren(const AAFObject& object, std::string_view nameContains);
    // The hexadecimal number between the last "{" and the last "}", or 0.
    static std::int64_t storageNameIndex(std::string_view name);
};

} // namespace morvane
