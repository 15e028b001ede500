/*
 * Formats values for log lines and errors and strips spaces from the ends of a text. Trimming
 * works on UTF-8 bytes through two helpers that measure one separator at the front or the back.
 */
#include "KadroApp/Automation/AutomationText.h"

#include <charconv>

namespace kadro {

namespace {

// The length of a tab or space separator (Unicode category Zs) that starts `text`, else 0.
std::size_t spaceAt(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text[0] == ' ' || text[0] == '\t') return 1;
    if (text.size() >= 2 && byte(0) == 0xC2 && byte(1) == 0xA0) return 2;
    if (text.size() < 3) return 0;
    // Decodes three bytes: E3 80 80 gives 0x3000, the ideographic space. The value means something
    // only for a lead byte of the form 0xE?, which the next line checks.
    const char32_t scalar = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    if ((byte(0) & 0xF0) != 0xE0) return 0;
    const bool separator = scalar == 0x1680 || (scalar >= 0x2000 && scalar <= 0x200A) || scalar == 0x202F ||
                           scalar == 0x205F || scalar == 0x3000;
    return separator ? 3 : 0;
}

// The length of a space separator that ends `text`, else 0.
std::size_t spaceBefore(std::string_view text) {
    // The measured length must equal the suffix length; otherwise the suffix " b" would count as a
    // separator because it starts with one.
    for (std::size_t length : {1u, 2u, 3u})
        if (text.size() >= length && spaceAt(text.substr(text.size() - length)) == length) return length;
    return 0;
}

} // namespace

// The result is a view into the caller's text and must not outlive it.
std::string_view AutomationText::trimmedSpaces(std::string_view text) {
    while (std::size_t n = spaceAt(text))
        text.remove_prefix(n);
    while (std::size_t n = spaceBefore(text))
        text.remove_suffix(n);
    return text;
}

std::string AutomationText::duration(Duration duration) {
    char buffer[32];
    const double seconds = std::chrono::duration<double>(duration).count();
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // A whole number comes out of to_chars without a point, so 2 becomes "2.0"; 0.7 and exponent
    // forms such as 1e-05 stay as they are.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text + " seconds";
}

std::string AutomationText::list(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i)
        out += (i ? ", \"" : "\"") + texts[i] + "\"";
    return out + "]";
}

std::string AutomationText::joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        (out += i ? separator : "") += texts[i];
    return out;
}

} // namespace kadro
