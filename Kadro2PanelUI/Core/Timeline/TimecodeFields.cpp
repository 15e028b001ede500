#include "Kadro2PanelUI/Core/Timeline/TimecodeFields.h"

#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"

#include <charconv>
#include <cmath>

namespace kadro {

namespace {

std::optional<std::int64_t> field(std::string_view piece) {
    std::string_view digits = piece;
    if (digits.starts_with('+') || digits.starts_with('-')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    if (piece.starts_with('+')) piece.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

} // namespace

std::vector<std::optional<std::int64_t>> TimecodeFields::parse(std::string_view text, bool dropFrame) {
    std::vector<std::optional<std::int64_t>> out;
    const auto semicolon = dropFrame && saysDropFrame(text) ? text.rfind(';') : std::string_view::npos;
    for (std::size_t from = 0;;) {
        auto colon = text.find(':', from);
        if (semicolon != std::string_view::npos && semicolon >= from && semicolon < colon) colon = semicolon;
        out.push_back(field(text.substr(from, colon == std::string_view::npos ? colon : colon - from)));
        if (colon == std::string_view::npos) return out;
        from = colon + 1;
    }
}

bool TimecodeFields::saysDropFrame(std::string_view text) {
    const auto last = text.find_last_of(":;");
    return last != std::string_view::npos && text[last] == ';';
}

bool TimecodeFields::dropsFrames(std::string_view text, double frameRate) {
    return saysDropFrame(text) && TimecodeClock::dropped(frameRate, true) > 0;
}

std::optional<std::int64_t> TimecodeFields::wholeSeconds(std::int64_t hours, std::int64_t minutes,
                                                         std::int64_t seconds) {
    return TimecodeCount::frames({hours, minutes, seconds, 0}, 1, 0);
}

TimecodeLabel TimecodeFields::split(std::int64_t seconds) {
    const auto fields = TimecodeCount::fields(seconds < 0 ? -seconds : seconds, 1, 0);
    const std::int64_t sign = seconds < 0 ? -1 : 1;
    return {sign * fields.hours, sign * fields.minutes, sign * fields.seconds, 0, false};
}

bool TimecodeFields::fitsInteger(double value) {
    return std::isfinite(value) && value >= -9.2e18 && value <= 9.2e18;
}

} // namespace kadro
