#pragma once
// Unicode operations on UTF-8 text: canonical equivalence, locale-independent full case mapping,
// user-perceived characters (grapheme clusters), white-space trimming and numeric characters.
#include "KadroShared/Core/Utils/UnicodeError.h"

#include <cstddef>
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
    // Lexicographic by UTF-16 code units, no normalisation: a scalar above U+FFFF (a surrogate pair)
    // sorts before U+E000..U+FFFF, unlike UTF-8 byte order. Ill-formed bytes count as U+FFFD.
    static bool utf16Less(std::string_view a, std::string_view b);
    // Unicode default full case mappings (upper-casing "ß" gives "SS").
    static std::string upperCased(std::string_view text);
    static std::string lowerCased(std::string_view text);
    // Byte length of the first user-perceived character; 0 for the empty text.
    static std::size_t firstCharacterLength(std::string_view text);
    // The first `count` user-perceived characters, and the number of them in `text`.
    static std::string_view leadingCharacters(std::string_view text, std::size_t count);
    static std::size_t characterCount(std::string_view text);

    // Without the characters of the White_Space property (spaces, tabs, line breaks, U+00A0, U+3000, ...)
    // at both ends, or only at the end. Ill-formed bytes are not white space.
    static std::string_view trimmed(std::string_view text);
    static std::string_view trimmedTrailing(std::string_view text);
    // Byte length of the White_Space characters that lead the text.
    static std::size_t leadingWhiteSpace(std::string_view text);
    // Whether the scalar has a numeric value (a digit, "½", "Ⅻ", ...).
    static bool isNumeric(char32_t scalar);
    // Whether the last user-perceived character begins with a numeric scalar; false for the empty text.
    static bool lastCharacterIsNumeric(std::string_view text);
};

} // namespace kadro
