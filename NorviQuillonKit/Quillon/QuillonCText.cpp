/*
 * Copies text across the C boundary both ways: incoming pointers become checked, owned strings,
 * and outgoing text becomes malloc'ed memory.
 */
#include "NorviQuillonKit/Quillon/QuillonCText.h"

#include "KadroShared/Core/Utils/UTF8.h"

#include <cstring>

namespace quillon {

std::optional<std::string> QuillonCText::read(const char* text) {
    if (!text) return std::nullopt;
    std::string_view view(text);
    if (!kadro::UTF8::isValid(view)) return std::nullopt;
    return std::string(view);
}

char* QuillonCText::copy(std::string_view text) {
    auto* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (!out) return nullptr;
    std::memcpy(out, text.data(), text.size());
    // The view need not end in a NUL, so the extra byte holds one.
    out[text.size()] = '\0';
    return out;
}

void QuillonCText::put(char** slot, std::string_view text) {
    if (slot) *slot = copy(text);
}

} // namespace quillon
