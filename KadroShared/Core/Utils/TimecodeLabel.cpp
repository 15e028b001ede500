#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace kadro {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the run of digits at `pos`.
std::size_t digitRun(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - pos;
}

std::int64_t clampBound(std::int64_t sampleRate) {
    return checkedMul(sampleRate, std::int64_t{24 * 3600}).value_or(INT64_MAX);
}

} // namespace

std::string_view TimecodeLabel::droppingSubframes(std::string_view text) {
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
    if (run == 0 || pos + 1 + run != text.size()) return text;
    return text.substr(0, cut);
}

std::optional<TimecodeLabel> TimecodeLabel::parsing(std::string_view text) {
    std::string s(droppingSubframes(text));
    bool dropFrame = Timecode::saysDropFrame(s) && s.find('.') == std::string::npos;
    std::replace(s.begin(), s.end(), ';', ':');
    std::vector<std::int64_t> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != ':') continue;
        auto v = Timecode::decimalInteger(std::string_view(s).substr(start, i - start));
        if (!v) return std::nullopt;
        fields.push_back(*v);
        start = i + 1;
    }
    if (fields.size() != 4) return std::nullopt;
    TimecodeLabel label{fields[0], fields[1], fields[2], fields[3], dropFrame};
    if (label.hours < 0 || label.minutes < 0 || label.minutes > 59 || label.seconds < 0 ||
        label.seconds > 59 || label.frames < 0)
        return std::nullopt;
    return label;
}

std::string TimecodeLabel::formatted() const {
    // At least two digits, as "%02lld" writes them: a negative field keeps its sign ("-1").
    char text[4 * 21];
    char* end = text;
    const auto field = [&end](std::int64_t v, char after) {
        if (v >= 0 && v <= 9) *end++ = '0';
        end = std::to_chars(end, end + 20, v).ptr;
        if (after) *end++ = after;
    };
    field(hours, ':');
    field(minutes, ':');
    field(seconds, dropFrame ? ';' : ':');
    field(frames, '\0');
    return std::string(text, end);
}

std::int64_t TimecodeLabel::samples(std::int64_t sampleRate, double frameRate,
                                   std::optional<std::int64_t> bound) const {
    if (!(frameRate > 0) || !std::isfinite(frameRate)) frameRate = 1; // outside the callers' limits
    const std::int64_t top = bound.value_or(clampBound(sampleRate));
    const auto value = TimecodeClock::realTimeSamples(*this, sampleRate, frameRate);
    return value < 0 ? 0 : value > top ? top : static_cast<std::int64_t>(value);
}

TimecodeLabel TimecodeLabel::of(std::int64_t samples, std::int64_t sampleRate, double frameRate,
                                bool dropFrame) {
    return TimecodeClock::realTimeLabel(samples, sampleRate, frameRate, dropFrame);
}

} // namespace kadro
