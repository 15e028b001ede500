#pragma once
#include <cstdint>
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

} // namespace morvane::StorageName
