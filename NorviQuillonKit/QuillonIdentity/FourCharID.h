#pragma once
#include "NorviQuillonKit/QuillonIdentity/SelfCoded.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// A four-character code of the plug-in host: exactly four bytes, each printable ASCII (0x20-0x7E).
class FourCharID {
public:
    // A constant in source: an invalid one does not compile.
    consteval FourCharID(const char (&text)[5]) : chars_{text[0], text[1], text[2], text[3]} {
        for (char c : chars_)
            if (!isPrintable(c))
                throw "not a four-char code: exactly 4 printable ASCII characters are required";
    }

    static std::optional<FourCharID> make(std::string_view text);

    std::string text() const { return std::string(chars_.data(), chars_.size()); }
    std::string description() const { return text(); }
    // Big-endian: the first character in the most significant byte.
    std::uint32_t packed() const;

    kadro::Json toJson() const { return text(); }
    static FourCharID fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const FourCharID&, const FourCharID&) = default;

private:
    explicit FourCharID(std::array<char, 4> chars) : chars_(chars) {}
    static constexpr bool isPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

    std::array<char, 4> chars_;
};

} // namespace quillon

template <> struct std::hash<quillon::FourCharID> {
    std::size_t operator()(const quillon::FourCharID& id) const noexcept { return id.packed(); }
};
