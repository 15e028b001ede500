/*
 * Validates and shortens text byte by byte while keeping UTF-8 sequences whole. The validator
 * decodes each sequence to a code point and judges that number; the shortener only looks for
 * continuation bytes.
 */
#include "NorviQuillonKit/Shim/Tasks/TaskText.h"

#include <algorithm>
#include <cstdint>

namespace kadro::shim::QuillonTask {

namespace {
bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

bool IsValidUTF8(const void* data, size_t length) {
    if (!data) return length == 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < length;) {
        const uint8_t lead = bytes[i];
        size_t more = 0;
        uint32_t lowest = 0, point = 0;
        if (lead <= 0x7F) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // Two-byte leads start at 0xC2 because 0xC0 and 0xC1 could only encode values below
            // 0x80.
            more = 1, lowest = 0x80, point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2, lowest = 0x800, point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3, lowest = 0x10000, point = lead & 0x07;
        } else {
            return false;
        }
        // Since i < length, this subtraction cannot wrap.
        if (length - i - 1 < more) return false;
        for (size_t k = 1; k <= more; ++k) {
            if (!isContinuation(bytes[i + k])) return false;
            point = (point << 6) | (bytes[i + k] & 0x3F);
        }
        // E0 80 80 decodes to 0, below 0x800, so it is overlong; ED A0 80 decodes to 0xD800, a
        // surrogate.
        if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

std::string BoundedMessage(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    if (text.size() <= kMessageBound) return text;
    // text[cut] is the first byte dropped. If a two-byte character fills bytes 511 and 512, cut
    // steps back to 511 and the whole character goes.
    size_t cut = kMessageBound;
    while (cut > 0 && isContinuation(static_cast<uint8_t>(text[cut]))) --cut;
    text.resize(cut);
    return text;
}

bool Refuse(std::string& message, std::string text) {
    message = BoundedMessage(std::move(text));
    return false;
}

}  // namespace kadro::shim::QuillonTask
