/*
 * Converts a Date, a signed count of microseconds from a reference moment, to and from clock time
 * points, seconds and ISO 8601 text. Unix-based forms are reached by shifting with
 * referenceToUnixSeconds, added on the way out and subtracted on the way in. Text is written in
 * UTC with at most milliseconds, while parsing accepts zone offsets and keeps microseconds, so a
 * trip through text can lose the last three digits.
 */
#include "KadroShared/Core/Coding/Date.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace kadro {

Date Date::now() { return fromTimePoint(std::chrono::system_clock::now()); }

Date Date::fromTimePoint(std::chrono::system_clock::time_point tp) {
    using namespace std::chrono;
    auto micros = duration_cast<microseconds>(tp.time_since_epoch()).count();
    return Date{micros - referenceToUnixSeconds * 1'000'000};
}

Date Date::fromUnixSeconds(double seconds) {
    return fromReferenceSeconds(seconds - static_cast<double>(referenceToUnixSeconds));
}

// Rounds to the nearest microsecond, since a decimal fraction such as 0.1 is seldom exact in a
// double.
Date Date::fromReferenceSeconds(double seconds) { return Date{std::llround(seconds * 1e6)}; }

double Date::unixSeconds() const { return referenceSeconds() + static_cast<double>(referenceToUnixSeconds); }

std::chrono::system_clock::time_point Date::timePoint() const {
    using namespace std::chrono;
    return system_clock::time_point(
        duration_cast<system_clock::duration>(microseconds(microsSinceReference + referenceToUnixSeconds * 1'000'000)));
}

std::string Date::iso8601() const {
    std::int64_t micros = microsSinceReference + referenceToUnixSeconds * 1'000'000;
    // Rounds down, also before 1970, so that the remainder is never negative: -1,500,000 gives
    // whole -2 and millis 500, where plain division would give -1 and -500.
    std::int64_t whole = micros >= 0 ? micros / 1'000'000 : -((-micros + 999'999) / 1'000'000);
    auto millis = static_cast<int>((micros - whole * 1'000'000) / 1000);
    std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[96];
    // Anything under a millisecond was cut off above, so 999 microseconds also print without a
    // fraction.
    if (millis == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buf;
}

namespace {
// Reads exactly n decimal digits, with no sign or space allowed. Too short a text gives false, so
// callers need no length check first; `out` is meaningful only on true.
bool digits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
    if (pos + n > s.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
} // namespace

std::optional<Date> Date::fromIso8601(std::string_view s) {
    int year, mon, day, hour, min, sec;
    // The length test must come before the separators are indexed; the last fixed character is at
    // 18.
    if (!digits(s, 0, 4, year) || s.size() < 19 || s[4] != '-' || !digits(s, 5, 2, mon) || s[7] != '-' ||
        !digits(s, 8, 2, day) || (s[10] != 'T' && s[10] != 't' && s[10] != ' ') || !digits(s, 11, 2, hour) ||
        s[13] != ':' || !digits(s, 14, 2, min) || s[16] != ':' || !digits(s, 17, 2, sec))
        return std::nullopt;
    // Second 60 admits a leap second, which timegm carries into the next minute.
    if (mon < 1 || mon > 12 || day < 1 || day > 31 || hour > 23 || min > 59 || sec > 60) return std::nullopt;
    std::size_t pos = 19;
    std::int64_t fractionMicros = 0;
    if (pos < s.size() && s[pos] == '.') {
        // The first digit is worth 100,000 microseconds: ".25" adds 200,000 and 50,000. From the
        // seventh digit on the scale is 0, so further digits are accepted but add nothing.
        std::int64_t scale = 100'000;
        std::size_t start = ++pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            fractionMicros += (s[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start) return std::nullopt;
    }
    int offsetSeconds = 0;
    if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        int sign = s[pos] == '-' ? -1 : 1, oh, om;
        ++pos;
        if (!digits(s, pos, 2, oh)) return std::nullopt;
        pos += 2;
        // The colon is optional: "+05:30" and "+0530" both give 19,800 seconds.
        if (pos < s.size() && s[pos] == ':') ++pos;
        if (!digits(s, pos, 2, om)) return std::nullopt;
        pos += 2;
        offsetSeconds = sign * (oh * 3600 + om * 60);
    } else {
        return std::nullopt; // a moment needs its zone
    }
    // Text left after the zone refuses the whole date.
    if (pos != s.size()) return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = mon - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = min;
    tm.tm_sec = sec;
    // timegm reads the fields as UTC whatever the local zone. Subtracting the offset then gives
    // the true moment: 12:00 at +02:00 is 10:00 UTC.
    std::int64_t unix = static_cast<std::int64_t>(timegm(&tm)) - offsetSeconds;
    return Date{(unix - referenceToUnixSeconds) * 1'000'000 + fractionMicros};
}

} // namespace kadro
