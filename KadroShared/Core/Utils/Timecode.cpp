#include "KadroShared/Core/Utils/Timecode.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace kadro {
namespace {

bool isSeparator(char c) {
    return c == ':' || c == ';' || c == '.';
}

std::vector<std::string_view> split(std::string_view text, bool (*separator)(char), bool keepEmpty) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !separator(text[i])) continue;
        auto piece = text.substr(start, i - start);
        if (keepEmpty || !piece.empty()) pieces.push_back(piece);
        start = i + 1;
    }
    return pieces;
}

// a * b + c, or none when it leaves the 64-bit range.
std::optional<std::int64_t> mulAdd(std::int64_t a, std::int64_t b, std::int64_t c) {
    return checkedAdd(checkedMul(a, b), c);
}

} // namespace

std::int64_t Timecode::nearest(double x) {
    return TimecodeClock::nearest(x);
}

std::optional<std::int64_t> Timecode::decimalInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    if (text.size() <= 18) { // no 18-digit number leaves 64 bits: no check per digit
        std::int64_t value = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return negative ? -value : value;
    }
    // Accumulate toward the sign so that the 64-bit minimum is reachable.
    std::int64_t value = 0;
    constexpr auto lo = std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = std::numeric_limits<std::int64_t>::max();
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        int digit = c - '0';
        if (negative) {
            if (value < (lo + digit) / 10) return std::nullopt;
            value = value * 10 - digit;
        } else {
            if (value > (hi - digit) / 10) return std::nullopt;
            value = value * 10 + digit;
        }
    }
    return value;
}

namespace {

// Whether the last separator of a label without sub-frames is ";".
bool lastSeparatorIsSemicolon(std::string_view stripped) {
    const auto pos = stripped.find_last_of(":;.");
    return pos != std::string_view::npos && stripped[pos] == ';';
}

} // namespace

bool Timecode::saysDropFrame(std::string_view label) {
    return lastSeparatorIsSemicolon(TimecodeLabel::droppingSubframes(label));
}

std::optional<std::int64_t> Timecode::frames(std::string_view of, std::int64_t fps) {
    if (fps <= 0) return std::nullopt;
    const auto text = TimecodeLabel::droppingSubframes(of);
    // Four non-empty pieces between separators, read in place: timecode cells come by the thousand.
    std::int64_t f[4];
    int count = 0;
    for (std::size_t start = 0, i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i])) continue;
        const auto piece = text.substr(start, i - start);
        start = i + 1;
        if (piece.empty()) continue;
        const auto v = count < 4 ? decimalInteger(piece) : std::nullopt;
        if (!v) return std::nullopt;
        f[count++] = *v;
    }
    if (count != 4) return std::nullopt;
    return frames(TimecodeLabel{f[0], f[1], f[2], f[3], lastSeparatorIsSemicolon(text)}, fps);
}

std::optional<std::int64_t> Timecode::frames(const TimecodeLabel& of, std::int64_t fps) {
    if (fps <= 0) return std::nullopt;
    const auto [h, m, s, ff, semicolon] = of;
    if (h < 0 || m < 0 || m > 59 || s < 0 || s > 59 || ff < 0 || ff > fps - 1) return std::nullopt;
    if (!mulAdd(h, 3600, 3600) || !mulAdd(h * 3600 + 3600, fps, 0)) return std::nullopt;
    const std::int64_t d = semicolon ? TimecodeCount::droppedPerMinute(fps) : 0;
    if (d > 0 && m % 10 != 0 && s == 0 && ff < d) return std::nullopt; // a frame number that drop-frame skips
    return TimecodeCount::frames({h, m, s, ff}, fps, d);
}

std::string Timecode::label(std::int64_t ofFrames, std::int64_t fps, bool dropFrame) {
    if (fps < 1) fps = 1;
    auto fields = TimecodeCount::fields(ofFrames, fps, dropFrame ? TimecodeCount::droppedPerMinute(fps) : 0);
    fields.dropFrame = dropFrame;
    return fields.formatted();
}

std::int64_t Timecode::samples(std::string_view ofV1Label, double frameRate, std::int64_t sampleRate) {
    auto text = TimecodeLabel::droppingSubframes(ofV1Label);
    bool dropFrame = saysDropFrame(text) && TimecodeClock::dropped(frameRate, true) > 0;
    auto pieces = split(
        text, dropFrame ? +[](char c) { return c == ':' || c == ';'; } : +[](char c) { return c == ':'; },
        true);
    if (pieces.size() != 4) return 0;
    if (!(frameRate > 0) || !std::isfinite(frameRate)) return 0;
    std::int64_t f[4];
    for (int i = 0; i < 4; ++i)
        f[i] = decimalInteger(pieces[i]).value_or(0);
    auto [h, m, s, ff] = f;
    // Fields out of any real range give 0, as an unusable label does.
    auto secs = mulAdd(h, 3600, 0);
    if (secs) secs = mulAdd(m, 60, *secs);
    if (secs) secs = mulAdd(s, 1, *secs);
    if (!secs || !mulAdd(*secs, 3600, 0)) return 0;
    const auto value = TimecodeClock::realTimeSamples({h, m, s, ff, dropFrame}, sampleRate, frameRate);
    return value < INT64_MIN || value > INT64_MAX ? 0 : static_cast<std::int64_t>(value);
}

std::optional<std::string> Timecode::label(std::int64_t ofSample, std::int64_t sampleRate, double frameRate,
                                           std::string_view start) {
    if (!std::isfinite(frameRate)) return std::nullopt;
    const std::int64_t n = TimecodeClock::numbering(frameRate);
    if (sampleRate <= 0) return std::nullopt;
    auto s = frames(start, n);
    if (!s) return std::nullopt;
    const std::int64_t e = TimecodeClock::frameNearestTo(ofSample, sampleRate, frameRate);
    bool dropFrame = saysDropFrame(start) && TimecodeCount::droppedPerMinute(n) > 0;
    return label(saturatingAdd(*s, e), n, dropFrame);
}

} // namespace kadro
