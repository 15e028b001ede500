#pragma once
// Unicode operations on UTF-8 text: canonical equivalence, locale-independent full case mapping and
// user-perceived characters (grapheme clusters).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kadro {

class UnicodeText {
public:
    // Canonical composition (NFC): canonically equivalent texts give the same bytes.
    static std::string normalized(std::string_view text);
    static bool canonicallyEqual(std::string_view a, std::string_view b);
    // Ascending by code point of the normalised texts.
    static bool canonicallyLess(std::string_view a, std::string_view b);
    // Unicode default full case mappings (upper-casing "ß" gives "SS").
    static std::string upperCased(std::string_view text);
    static std::string lowerCased(std::string_view text);
    // Byte length of the first user-perceived character; 0 for the empty text.
    static std::size_t firstCharacterLength(std::string_view text);
};

// The system's Unicode library could not be used.
class UnicodeTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kadro
