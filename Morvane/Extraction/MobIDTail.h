#pragma once
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace morvane {

// The last 8 characters of a mob ID text read as a 32-bit hexadecimal number: how neighbouring
// mobs of one export are numbered.
struct MobIDTail {
    static std::optional<std::uint32_t> read(const std::string& mobID) {
        if (mobID.size() < 8) return std::nullopt;
        const char* first = mobID.data() + mobID.size() - 8;
        const char* last = mobID.data() + mobID.size();
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(first, last, value, 16);
        if (error != std::errc() || end != last) return std::nullopt;
        return value;
    }

    // The text with its last 8 characters replaced by `value` in 8 lower-case hexadecimal digits.
    static std::string replaced(const std::string& mobID, std::uint32_t value) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", value);
        return mobID.substr(0, mobID.size() - 8) + digits;
    }
};

} // namespace morvane
