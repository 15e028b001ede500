#pragma once
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// Texts at the C boundary: NUL-terminated UTF-8, handed over in memory from malloc.
class QuillonCText {
public:
    // The text behind a non-null pointer when it is valid UTF-8.
    static std::optional<std::string> read(const char* text);
    // A malloc'ed NUL-terminated copy for the receiver to free(); null only when memory runs out.
    static char* copy(std::string_view text);
    // Stores a copy in `slot` when the slot is given.
    static void put(char** slot, std::string_view text);
};

} // namespace quillon
