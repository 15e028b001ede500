#include "NorviProToolsKit/SessionText/SessionTextTimes.h"

#include "NorviProToolsKit/Errors/SessionTextError.h"

#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace norvi::protools {

namespace {

constexpr std::int64_t framesPerFoot = 16; // 35 mm, four perforations a frame
constexpr double filmFPS = 24;             // feet+frames count film frames in real time

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<double> decimal(std::string_view text) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The whole part and the hundredths after a "." of a subframe suffix.
std::pair<std::string_view, double> splitSubframes(std::string_view cell) {
    const auto dot = cell.rfind('.');
    if (dot == std::string_view::npos || !allDigits(cell.substr(dot + 1))) return {cell, 0.0};
    const auto hundredths = decimal(cell.substr(dot + 1)).value_or(0);
    return {cell.substr(0, dot), hundredths / 100.0};
}

} // namespace

SessionTextTimes::SessionTextTimes(std::string_view sampleRate, std::string_view timecodeFormat,
                                   std::string_view sessionStart) {
    if (const auto rate = decimal(trimmed(sampleRate)); rate && *rate >= 1) sampleRate_ = std::llround(*rate);
    const auto format = trimmed(timecodeFormat);
    const auto number = format.substr(0, format.find(' '));
    const auto fps = decimal(number);
    rate_ = kadro::FrameRate::of(fps && *fps >= 1 ? *fps : 30, saysDropFrame(format)).value_or(rate_);
    droppedPerMinute_ = kadro::TimecodeCount::droppedPerMinute(rate_.nominal);
    if (const auto start = timecodeFrames(trimmed(sessionStart))) startFrames_ = *start;
    dayFrames_ = timecodeFrames("24:00:00:00").value_or(static_cast<double>(24 * 3600 * rate_.nominal));
}

bool SessionTextTimes::saysDropFrame(std::string_view timecodeFormat) {
    return timecodeFormat.find("Drop") != std::string_view::npos &&
           timecodeFormat.find("Non") == std::string_view::npos;
}

std::optional<kadro::TimecodeLabel> SessionTextTimes::sessionStartLabel(std::string_view sessionStart,
                                                                        std::string_view timecodeFormat) {
    auto label = kadro::TimecodeLabel::parsing(trimmed(sessionStart));
    if (label && saysDropFrame(timecodeFormat)) label->dropFrame = true;
    return label;
}

bool SessionTextTimes::isTimecode(std::string_view cell) {
    return std::count_if(cell.begin(), cell.end(), [](char c) { return c == ':' || c == ';'; }) == 3;
}

std::optional<std::int64_t> SessionTextTimes::read(std::string_view raw, bool fromSessionStart) const {
    const auto cell = trimmed(raw);
    if (cell.empty()) return std::nullopt;
    if (FixedCell fixed; readFixed(cell, fixed)) return fixedPosition(fixed, fromSessionStart);
    if (allDigits(cell)) return kadro::Timecode::decimalInteger(cell);
    if (cell.find('|') != std::string_view::npos) throw SessionTextError(SessionTextError::Kind::barsBeats);
    if (cell.find('+') != std::string_view::npos) {
        const auto frames = feetFrames(cell);
        if (!frames) return std::nullopt;
        return std::llround(*frames / filmFPS * static_cast<double>(sampleRate_));
    }
    const auto separators = std::count_if(cell.begin(), cell.end(), [](char c) { return c == ':' || c == ';'; });
    if (separators == 3) { // as isTimecode tells
        return positionOf(timecodeFrames(cell), fromSessionStart);
    }
    if (separators == 0 || separators > 2) return std::nullopt;
    const auto seconds = minutesSeconds(cell);
    return seconds ? std::optional(std::llround(*seconds * static_cast<double>(sampleRate_))) : std::nullopt;
}

bool SessionTextTimes::readFixed(std::string_view cell, FixedCell& out) {
    if (cell.size() != 11 && cell.size() != 14) return false;
    const auto digit = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(cell[at]) - '0');
    };
    unsigned bad = 0;
    const auto pair = [&](std::size_t at) {
        const auto tens = digit(at), ones = digit(at + 1);
        bad |= (tens > 9) | (ones > 9);
        return static_cast<std::int64_t>(tens * 10 + ones);
    };
    out.hours = pair(0);
    out.minutes = pair(3);
    out.seconds = pair(6);
    out.frames = pair(9);
    out.semicolon = cell[8] == ';';
    if (bad || cell[2] != ':' || cell[5] != ':' || (cell[8] != ':' && !out.semicolon)) return false;
    out.subframes = 0;
    if (cell.size() == 11) return true;
    const auto hundredths = pair(12);
    if (cell[11] != '.' || bad) return false;
    out.subframes = static_cast<double>(hundredths) / 100.0;
    return true;
}

std::optional<std::int64_t> SessionTextTimes::fixedPosition(const FixedCell& cell,
                                                            bool fromSessionStart) const {
    // Two-digit fields overflow nothing at a rate below a million: counted here as Timecode::frames
    // counts a label's fields; any other rate takes its checked count.
    if (rate_.nominal > 1'000'000)
        return positionOf(
            framesOf({cell.hours, cell.minutes, cell.seconds, cell.frames, cell.semicolon}, cell.subframes),
            fromSessionStart);
    if (cell.minutes > 59 || cell.seconds > 59 || cell.frames > rate_.nominal - 1) return std::nullopt;
    const std::int64_t dropped = cell.semicolon || rate_.dropFrame ? droppedPerMinute_ : 0;
    if (dropped > 0 && cell.minutes % 10 != 0 && cell.seconds == 0 && cell.frames < dropped)
        return std::nullopt; // a frame number that drop frame skips
    const auto minutes = cell.hours * 60 + cell.minutes;
    const auto frames =
        (minutes * 60 + cell.seconds) * rate_.nominal + cell.frames - dropped * (minutes - minutes / 10);
    return positionOf(static_cast<double>(frames) + cell.subframes, fromSessionStart);
}

std::optional<std::int64_t> SessionTextTimes::positionOf(std::optional<double> frames,
                                                         bool fromSessionStart) const {
    if (!frames) return std::nullopt;
    if (fromSessionStart) {
        *frames -= startFrames_;
        // A session that starts before midnight runs past it.
        if (*frames < 0) *frames += dayFrames_;
    }
    return samplesOfFrames(*frames);
}

std::optional<double> SessionTextTimes::framesOf(kadro::TimecodeLabel fields, double subframes) const {
    // A drop-frame session's labels count as drop frame whichever separator they are written with.
    fields.dropFrame = fields.dropFrame || rate_.dropFrame;
    const auto frames = kadro::Timecode::frames(fields, rate_.nominal);
    if (!frames) return std::nullopt;
    return static_cast<double>(*frames) + subframes;
}

std::optional<double> SessionTextTimes::timecodeFrames(std::string_view cell) const {
    const auto [label, subframes] = splitSubframes(cell);
    // A drop-frame session's labels count as drop frame whichever separator they are written with.
    std::string marked;
    if (rate_.dropFrame && label.find(';') == std::string_view::npos && label.size() > 3) {
        marked = label;
        marked[marked.rfind(':')] = ';';
    }
    const auto frames = kadro::Timecode::frames(marked.empty() ? label : marked, rate_.nominal);
    if (!frames) return std::nullopt;
    return static_cast<double>(*frames) + subframes;
}

std::optional<double> SessionTextTimes::feetFrames(std::string_view cell) const {
    const auto [label, subframes] = splitSubframes(cell);
    const auto plus = label.find('+');
    const auto feet = label.substr(0, plus), frames = label.substr(plus + 1);
    if (!allDigits(feet) || !allDigits(frames)) return std::nullopt;
    const auto f = kadro::Timecode::decimalInteger(feet), ff = kadro::Timecode::decimalInteger(frames);
    if (!f || !ff || *ff >= framesPerFoot || *f > 1'000'000) return std::nullopt;
    return static_cast<double>(*f * framesPerFoot + *ff) + subframes;
}

// "m:ss" or "h:mm:ss", the seconds with their milliseconds when the export shows subframes.
std::optional<double> SessionTextTimes::minutesSeconds(std::string_view cell) {
    double total = 0;
    std::size_t from = 0;
    for (;;) {
        const auto colon = cell.find(':', from);
        const auto part = cell.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from);
        const auto value = decimal(part);
        if (!value || (colon == std::string_view::npos ? *value >= 60 : !allDigits(part))) return std::nullopt;
        total = total * 60 + *value;
        if (colon == std::string_view::npos) return total;
        from = colon + 1;
    }
}

std::int64_t SessionTextTimes::samplesOfFrames(double frames) const {
    return kadro::TimecodeClock::samplesOfFrames(frames, sampleRate_, rate_);
}

} // namespace norvi::protools
