#pragma once
// Text rules shared by the panel's entry fields.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class EntryText {
public:
    // Without spaces (Unicode category Zs) and horizontal tabs at both ends; line breaks stay.
    static std::string_view trimmed(std::string_view text);
    // An optional single "+" or "-", then one or more ASCII digits and nothing else, within int64.
    static std::optional<std::int64_t> integer(std::string_view text);
    // The pieces between colons, empty ones kept ("1::2" gives "1", "", "2").
    static std::vector<std::string_view> colonPieces(std::string_view text);
    // "%02d" of each value, joined with ":".
    static std::string joined(const std::vector<std::int64_t>& values);
};

} // namespace kadro
