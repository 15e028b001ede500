#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Naming rules of object storages in an AAF container.
namespace morvane::StorageName {

// A number in lower-case hexadecimal without leading zeros (0x4803 -> "4803", 0x1A -> "1a").
std::string hex(std::uint64_t value);
// The same digits appended to `out`.
void appendHex(std::string& out, std::uint64_t value);

// The number between the last "{" and the last "}" of a storage name, read as hexadecimal; 0 when
// a brace is missing, out of order, or the text between is empty or not a number.
std::uint64_t braceKey(std::string_view name);

// The storage of element `key` of a collection: "<collection>{<hex key>}".
std::string elementName(std::string_view collection, std::uint32_t key);
// The same name written over `out` past its first `prefix` characters, which hold "<collection>{":
// a walk over many elements reuses one buffer.
void writeElementKey(std::string& out, std::size_t prefix, std::uint32_t key);
// "<hex key>}" written at `at`, which has room for `elementKeyBytes`; gives the end.
constexpr std::size_t elementKeyBytes = 9;
char* writeElementKey(char* at, std::uint32_t key);
// The key of `name` when it is "<prefix><hex key>}" exactly as writeElementKey writes it, else nothing.
inline std::optional<std::uint32_t> elementKey(std::string_view name, std::string_view prefix) {
    // "<prefix>", one to eight digits with no leading zero but for key 0, then "}".
    if (name.size() < prefix.size() + 2 || name.size() > prefix.size() + 9 || name.back() != '}' ||
        name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const auto digits = name.substr(prefix.size(), name.size() - prefix.size() - 1);
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    std::uint32_t key = 0;
    for (const char c : digits) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else return std::nullopt;
        key = key << 4 | digit;
    }
    return key;
}

} // namespace morvane::StorageName
