/*
 * Turns label text into four fields and back, works out the fields of times before zero, and reads
 * elapsed times as seconds. Reading a label first cuts a sub-frame suffix if the rules say so,
 * then tries the fixed-width form, and only then splits at the separators the rules accept. The
 * drop-frame query uses the same cut and the same separator test, so it agrees with the reader on
 * any label that reads. Text that doesn't fit yields an empty optional.
 */
#include "KadroShared/Core/Utils/TimecodeText.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace kadro {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// Length of the run of digits at `pos`.
std::size_t digitRun(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - pos;
}

// Whether a double converts to a 64-bit integer.
bool fitsInteger(double value) {
    // The limits sit just inside the 64-bit range of about 9.223e18, because casting a double
    // outside that range is undefined. NaN and infinities fail the first test.
    return std::isfinite(value) && value >= -9.2e18 && value <= 9.2e18;
}

// Whether the last of ":" and ";" in the text is ";".
bool lastColonIsSemicolon(std::string_view text) {
    const auto last = text.find_last_of(":;");
    return last != std::string_view::npos && text[last] == ';';
}

// Where the fields of a label end under the rules: the ";" that separates, if only one does.
struct Separators {
    bool dots = false;
    bool semicolons = false;
    std::size_t onlySemicolon = std::string_view::npos;

    Separators(std::string_view text, const TimecodeText::Rules& rules)
        : dots(rules.dotsSeparate), semicolons(rules.semicolons == TimecodeText::Semicolons::any) {
        if (rules.semicolons == TimecodeText::Semicolons::last && lastColonIsSemicolon(text))
            onlySemicolon = text.rfind(';');
    }
    bool at(std::string_view text, std::size_t i) const {
        const char c = text[i];
        return c == ':' || (c == ';' && (semicolons || i == onlySemicolon)) || (c == '.' && dots);
    }
};

// A decimal without sign, as the session text writes its parts.
std::optional<double> unsignedDecimal(std::string_view text) {
    // The number reader would accept a leading "-" itself, so the sign has to be refused here;
    // this also turns away "-0".
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A finite decimal; whole numbers, the usual parts, read exactly without the floating-point reader.
std::optional<double> looseDecimal(std::string_view part) {
    // Fifteen digits stay below 2^53, so the accumulated integer converts to double without
    // rounding.
    if (part.size() <= 15 && allDigits(part)) {
        std::int64_t whole = 0;
        for (const char c : part)
            whole = whole * 10 + (c - '0');
        return static_cast<double>(whole);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (ec != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "hh:mm:ss:ff" (";" before the frames or not), the form exports write every label in, read in place as
// the general loop would read it; false for any other text.
bool readFixedWidth(std::string_view text, const TimecodeText::Rules& rules, TimecodeLabel& out) {
    if (text.size() != 11 || text[2] != ':' || text[5] != ':') return false;
    const bool semicolon = text[8] == ';';
    if (text[8] != ':' && !(semicolon && rules.semicolons != TimecodeText::Semicolons::none)) return false;
    unsigned bad = 0;
    const auto pair = [&](std::size_t at) {
        // A character below "0" wraps to a large unsigned number, so the single test against 9
        // rejects characters on both sides of the digits.
        const auto tens = static_cast<unsigned>(static_cast<unsigned char>(text[at]) - '0');
        const auto ones = static_cast<unsigned>(static_cast<unsigned char>(text[at + 1]) - '0');
        bad |= (tens > 9) | (ones > 9);
        return static_cast<std::int64_t>(tens * 10 + ones);
    };
    // `out` is overwritten even when a digit turns out bad, so callers may use it only after a
    // true result.
    out = {pair(0), pair(3), pair(6), pair(9), semicolon};
    return !bad;
}

} // namespace

std::optional<std::int64_t> TimecodeText::decimalInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    if (text.size() <= 18) { // no 18-digit number leaves 64 bits: no check per digit
        std::int64_t value = 0;
        for (char c : text) {
            if (!isDigit(c)) return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return negative ? -value : value;
    }
    // Accumulate toward the sign so that the 64-bit minimum is reachable.
    std::int64_t value = 0;
    constexpr auto lo = std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = std::numeric_limits<std::int64_t>::max();
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        int digit = c - '0';
        if (negative) {
            // Division truncates toward zero, which makes this bound exact. With
            // -922337203685477580 so far, a final 8 reaches the 64-bit minimum, while a 9 gives a
            // bound of -922337203685477579 and is refused.
            if (value < (lo + digit) / 10) return std::nullopt;
            value = value * 10 - digit;
        } else {
            if (value > (hi - digit) / 10) return std::nullopt;
            value = value * 10 + digit;
        }
    }
    return value;
}

std::string_view TimecodeText::droppingSubframes(std::string_view text) {
    // Four runs of digits joined by ":", ";" or ".", then "." and digits, and nothing else.
    std::size_t pos = 0;
    for (int field = 0; field < 4; ++field) {
        std::size_t run = digitRun(text, pos);
        if (run == 0) return text;
        pos += run;
        if (field < 3) {
            if (pos >= text.size() || (text[pos] != ':' && text[pos] != ';' && text[pos] != '.')) return text;
            ++pos;
        }
    }
    std::size_t cut = pos;
    if (pos >= text.size() || text[pos] != '.') return text;
    std::size_t run = digitRun(text, pos + 1);
    // The suffix must run to the end of the text. "01:02:03:04.55" loses ".55", but "01:02:03.04"
    // returned earlier unchanged, because its "." joins the third and fourth fields.
    if (run == 0 || pos + 1 + run != text.size()) return text;
    return text.substr(0, cut);
}

bool TimecodeText::saysDropFrame(std::string_view text, const Rules& rules) {
    if (rules.subframesDropped) text = droppingSubframes(text);
    const Separators separators(text, rules);
    for (std::size_t i = text.size(); i-- > 0;)
        if (separators.at(text, i)) return text[i] == ';';
    return false;
}

bool TimecodeText::isFixedWidth(std::string_view text) {
    if (text.size() != 11 && text.size() != 14) return false;
    if (text.size() == 14 && (text[11] != '.' || !isDigit(text[12]) || !isDigit(text[13]))) return false;
    TimecodeLabel label;
    // Only the shape counts here, not the ranges, so "99:99:99:99" passes.
    return readFixedWidth(text.substr(0, 11), fields(), label);
}

std::optional<TimecodeLabel> TimecodeText::read(std::string_view text, const Rules& rules) {
    // The cut comes before the fixed-width attempt, which takes exactly 11 characters. Two-digit
    // fields can't be negative, so that path checks only the upper limits of minutes and seconds.
    if (rules.subframesDropped && text.find('.') != std::string_view::npos) text = droppingSubframes(text);
    // Timecode cells come by the thousand: the usual form first, then any other.
    if (TimecodeLabel fixed; readFixedWidth(text, rules, fixed))
        return rules.ranged && (fixed.minutes > 59 || fixed.seconds > 59) ? std::nullopt : std::optional(fixed);
    const Separators separators(text, rules);
    std::array<std::int64_t, 4> f{};
    int count = 0;
    char last = 0;
    // The loop runs one step past the last character so that the end of the text closes the final
    // field.
    for (std::size_t start = 0, i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !separators.at(text, i)) continue;
        const auto piece = text.substr(start, i - start);
        start = i + 1;
        // Recorded before empty pieces are skipped, so a trailing ";" still marks drop frame when
        // the rules skip empty fields.
        if (i < text.size()) last = text[i];
        if (piece.empty() && rules.emptyFieldsSkipped) continue;
        // Refusing a fifth field here also keeps the write below inside the array.
        if (count == 4) return std::nullopt;
        auto v = decimalInteger(piece);
        if (!v && !rules.unreadFieldsZero) return std::nullopt;
        f[count++] = v.value_or(0);
    }
    if (count != 4) return std::nullopt;
    const TimecodeLabel label{f[0], f[1], f[2], f[3], last == ';'};
    if (rules.ranged && (label.hours < 0 || label.minutes < 0 || label.minutes > 59 || label.seconds < 0 ||
                         label.seconds > 59 || label.frames < 0))
        return std::nullopt;
    return label;
}

std::string TimecodeText::written(const TimecodeLabel& label) {
    // Each field needs at most 20 characters for sign and digits, plus one separator. The padding
    // zero goes only before a single digit, so it never adds to that maximum.
    char text[4 * 21];
    char* end = text;
    const auto field = [&end](std::int64_t v, char after) {
        if (v >= 0 && v <= 9) *end++ = '0';
        end = std::to_chars(end, end + 20, v).ptr;
        if (after) *end++ = after;
    };
    field(label.hours, ':');
    field(label.minutes, ':');
    field(label.seconds, label.dropFrame ? ';' : ':');
    field(label.frames, '\0');
    return std::string(text, end);
}

std::optional<TimecodeLabel> TimecodeText::beforeZero(double seconds, double fps, BeforeZero rule) {
    if (rule == BeforeZero::floorPerField) {
        // The remainders keep the sign of `seconds`, so each floor moves away from zero. At 25
        // fps, -3661.25 s gives -2:-2:-2, and the fraction above the floor, 0.75, gives frame 18.
        const double hours = std::floor(seconds / 3600);
        const double frames = std::floor((seconds - std::floor(seconds)) * fps);
        if (!fitsInteger(hours) || !fitsInteger(frames)) return std::nullopt;
        return TimecodeLabel{std::int64_t(hours), std::int64_t(std::floor(std::fmod(seconds, 3600) / 60)),
                             std::int64_t(std::floor(std::fmod(seconds, 60))), std::int64_t(frames), false};
    }
    const auto nominal = std::int64_t(fps);
    const auto ms = std::int64_t(std::trunc(std::fmod(seconds * 1000, 1000)));
    const auto scaled = checkedMul(ms, nominal);
    if (!scaled) return std::nullopt;
    const auto whole = std::int64_t(std::trunc(seconds));
    const std::int64_t sign = whole < 0 ? -1 : 1, magnitude = whole < 0 ? -whole : whole;
    // Dividing the magnitude and restoring the sign truncates each field: -3661.25 s gives
    // -1:-1:-1. Its -250 ms would make the frames negative, so they are raised to 0.
    return TimecodeLabel{sign * (magnitude / 3600), sign * (magnitude / 60 % 60), sign * (magnitude % 60),
                         std::min(nominal - 1, std::max<std::int64_t>(0, *scaled / 1000)), false};
}

std::optional<double> TimecodeText::elapsedSeconds(std::string_view text, Elapsed form) {
    const bool exported = form == Elapsed::exported;
    std::array<double, 3> parts{};
    std::size_t count = 0;
    // The bound includes the text's length so that an empty last part, as in "1:", is still seen:
    // the exported form refuses it, the loose form skips it.
    for (std::size_t from = 0; from <= text.size();) {
        const auto colon = std::min(text.find(':', from), text.size());
        const auto part = text.substr(from, colon - from);
        const bool lastPart = colon == text.size();
        from = colon + 1;
        if (part.empty() && !exported) continue;
        if (count == parts.size()) return std::nullopt;
        const auto value = exported ? unsignedDecimal(part) : looseDecimal(part);
        // Earlier parts must be plain digits because the decimal reader would also take "1.5" or
        // "1e2". Only the last part is held below 60, so "1:75:30" gives 3600 + 4500 + 30 = 8130.
        if (!value || (exported && (lastPart ? *value >= 60 : !allDigits(part)))) return std::nullopt;
        parts[count++] = *value;
    }
    switch (count) {
    case 1:
        return exported || parts[0] <= 86400 ? std::optional(parts[0]) : std::nullopt;
    case 2:
        return parts[0] * 60 + parts[1];
    case 3:
        return parts[0] * 3600 + parts[1] * 60 + parts[2];
    // Reached with no parts at all, as when loose text is empty or only colons.
    default:
        return std::nullopt;
    }
}

} // namespace kadro
