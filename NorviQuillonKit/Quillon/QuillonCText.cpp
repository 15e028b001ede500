#include "NorviQuillonKit/Quillon/QuillonCText.h"

#include <cstring>
#include <unicode/utf8.h>

namespace quillon {

bool QuillonCText::isValidUTF8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::optional<std::string> QuillonCText::read(const char* text) {
    if (!text) return std::nullopt;
    std::string_view view(text);
    if (!isValidUTF8(view)) return std::nullopt;
    return std::string(view);
}

char* QuillonCText::copy(std::string_view text) {
    auto* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (!out) return nullptr;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return out;
}

void QuillonCText::put(char** slot, std::string_view text) {
    if (slot) *slot = copy(text);
}

} // namespace quillon
