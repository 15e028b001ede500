#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

#include <charconv>
#include <cstdio>

namespace standin {

namespace {

std::optional<std::int64_t> wholeNumber(const std::string& text) {
    std::int64_t out = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || out < 0)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<TimelinePosition::Unit> TimelinePosition::unitNamed(const std::string& token) {
    if (token == "TLType_Samples" || token == "Samples") return Unit::samples;
    if (token == "TLType_TimeCode" || token == "TimeCode") return Unit::timeCode;
    return std::nullopt;
}

TimelinePosition::Unit TimelinePosition::requireUnit(const std::string& token) {
    if (auto unit = unitNamed(token)) return *unit;
    throw StandInRefusal::invalid("The stand-in counts the timeline in samples and time code only, not " +
                                  token);
}

std::int64_t TimelinePosition::parse(const std::string& text, Unit unit, std::int64_t sampleRate,
                                     std::int64_t frameRate) {
    const auto bad = [&] { return StandInRefusal::invalid("\"" + text + "\" is not a timeline position"); };
    if (unit == Unit::samples) {
        if (auto n = wholeNumber(text)) return *n;
        throw bad();
    }
    unsigned h = 0, m = 0, s = 0, f = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%2u:%2u:%2u:%2u%c", &h, &m, &s, &f, &tail) != 4 || m > 59 || s > 59 ||
        f >= static_cast<unsigned>(frameRate))
        throw bad();
    // Two-digit hours keep every product far inside 64 bits.
    const std::int64_t frames = (static_cast<std::int64_t>(h) * 3600 + m * 60 + s) * frameRate + f;
    return frames / frameRate * sampleRate + frames % frameRate * sampleRate / frameRate;
}

std::string TimelinePosition::format(std::int64_t samples, Unit unit, std::int64_t sampleRate,
                                     std::int64_t frameRate) {
    if (unit == Unit::samples) return std::to_string(samples);
    // Whole seconds first, so no product leaves 64 bits.
    const std::int64_t frames =
        samples / sampleRate * frameRate + samples % sampleRate * frameRate / sampleRate;
    const std::int64_t secondsTotal = frames / frameRate;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld",
                  static_cast<long long>(secondsTotal / 3600), static_cast<long long>(secondsTotal / 60 % 60),
                  static_cast<long long>(secondsTotal % 60), static_cast<long long>(frames % frameRate));
    return text;
}

} // namespace standin
