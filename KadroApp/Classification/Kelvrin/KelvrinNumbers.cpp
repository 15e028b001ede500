/*
 * Converts doubles to and from text with from_chars and to_chars, which ignore the process locale.
 * Parsing takes off the sign and the hexadecimal prefix by hand, and turns to strtod only for
 * numbers outside the range of a double. Rounding goes out to text and back, and the shortest form
 * is rebuilt from the digits and exponent of the scientific text.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace kadro {

namespace {

// Made on first use and kept for the life of the process; the static's initialisation is
// thread-safe.
locale_t cLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

} // namespace

std::optional<double> KelvrinNumbers::parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes neither a second sign nor a "0x" prefix.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    auto format = std::chars_format::general;
    // More than two characters means that something follows the prefix, so front() below is valid.
    // A bare "0x" stays decimal, stops at the "x" and is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        format = std::chars_format::hex;
        if (text.front() == '+' || text.front() == '-') return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, format);
    // Out of range: from_chars leaves the value alone; the text still names a number, read in the C locale.
    if (ec == std::errc::result_out_of_range && end == text.data() + text.size())
        value = ::strtod_l(std::string(format == std::chars_format::hex ? "0x" : "").append(text).c_str(),
                           nullptr, cLocale());
    else if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // The sign goes on last, so "-0" gives a negative zero.
    return negative ? -value : value;
}

double KelvrinNumbers::rounded4(double value) {
    if (!std::isfinite(value)) return value;
    // The largest double has 309 digits before the point; sign, point and four decimals bring that
    // to 315 characters.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    if (ec != std::errc()) return value;
    double back = value;
    const auto [_, readError] = std::from_chars(buffer, end, back);
    return readError == std::errc() ? back : value;
}

std::string KelvrinNumbers::shortest(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc()) return "nan";
    // "d.ddde±xx": the significant digits and the decimal exponent.
    std::string_view text(buffer, std::size_t(end - buffer));
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    const double magnitude = std::fabs(value);
    std::string out = negative ? "-" : "";
    // Zero must be kept out of the exponent form, being below 1e-4 itself. 0.00001 has the digits
    // "1" and the exponent -5, and becomes "1e-05".
    if (magnitude != 0 && (magnitude < 1e-4 || magnitude >= 9007199254740992.0)) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int shown = std::abs(exponent);
        out += exponent < 0 ? "e-" : "e+";
        if (shown < 10) out += "0";
        return out + std::to_string(shown);
    }
    // 0.025 has the digits "25" and the exponent -2, so one zero goes in after the point.
    if (exponent < 0) return out + "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    const auto whole = std::size_t(exponent) + 1;
    // 1200 has the digits "12" and the exponent 3: whole is 4, two zeros are added and the text is
    // "1200.0". For 12.5 the digits "125" are cut after two.
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0') + ".0";
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

} // namespace kadro
