#include "KadroShared/Core/Utils/WholeCharacters.h"

#include "KadroShared/Core/Utils/UTF8Scalars.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>

namespace kadro {

std::size_t WholeCharacters::prefixLength(std::string_view text, std::size_t maximumBytes) {
    if (text.size() <= maximumBytes) return text.size();
    // Characters are measured in a window reaching well past the bound, so that a character which
    // crosses it is seen whole (boundaries before the cut do not depend on the text after it).
    constexpr std::size_t lookAhead = 256;
    std::size_t kept = 0;
    while (kept < maximumBytes) {
        const auto window = text.substr(kept, maximumBytes - kept + lookAhead);
        // Ill-formed text counts byte by byte there: such a cut still keeps every scalar whole.
        const auto length =
            std::max(UnicodeText::firstCharacterLength(window), UTF8Scalars::first(window, 1).size());
        if (length == 0 || kept + length > maximumBytes) break;
        kept += length;
    }
    return kept;
}

std::string WholeCharacters::boundedWithoutNUL(std::string text, std::size_t maximumBytes) {
    std::erase(text, '\0');
    text.resize(prefixLength(text, maximumBytes));
    return text;
}

} // namespace kadro
