/*
 * Turns the time cells of a session text into sample counts. The constructor reads the header's
 * texts once into a sample rate, a frame rate, a start and a day length, and each later cell is
 * classed by the characters in it and converted with those. Timecode and feet+frames go through a
 * fractional frame count, to which the hundredths are added, before they become samples; plain
 * digits are samples already. The frame rate has to be set before the start and the day length,
 * because both are counted with it. A cell that does not parse gives no value, while bars|beats
 * throw.
 */
#include "NorviProToolsKit/SessionText/SessionTextTimes.h"

#include "NorviProToolsKit/Errors/SessionTextError.h"

#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeText.h"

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

// The number must take up the whole text: "29.97" reads, "29.97 fps" and "+30" give none.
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
    // "01:00:00:12.50" splits into "01:00:00:12" and 0.5. When anything but digits follows the
    // last dot, the cell stays whole with no fraction.
    const auto dot = cell.rfind('.');
    if (dot == std::string_view::npos || !allDigits(cell.substr(dot + 1))) return {cell, 0.0};
    const auto hundredths = decimal(cell.substr(dot + 1)).value_or(0);
    return {cell.substr(0, dot), hundredths / 100.0};
}

// The same of a cell in the exports' fixed-width form.
std::pair<std::string_view, double> fixedWidthSubframes(std::string_view cell) {
    // Needs a cell that isFixedWidth has accepted, since characters 12 and 13 are read without a
    // length check. "01:00:00:12.25" gives 0.25.
    if (cell.size() == 11) return {cell, 0.0};
    return {cell.substr(0, 11), ((cell[12] - '0') * 10 + (cell[13] - '0')) / 100.0};
}

} // namespace

SessionTextTimes::SessionTextTimes(std::string_view sampleRate, std::string_view timecodeFormat,
                                   std::string_view sessionStart) {
    // A text that does not read, or a rate below 1, leaves the member's default of 48000.
    if (const auto rate = decimal(trimmed(sampleRate)); rate && *rate >= 1) sampleRate_ = std::llround(*rate);
    const auto format = trimmed(timecodeFormat);
    // The number ends at the first space: "29.97 Drop Frame" gives "29.97", and a text without a
    // space is taken whole.
    const auto number = format.substr(0, format.find(' '));
    const auto fps = decimal(number);
    rate_ = kadro::FrameRate::of(fps && *fps >= 1 ? *fps : 30, saysDropFrame(format)).value_or(rate_);
    // Counted with the rate_ set just above; an unreadable start leaves 0, so positions then count
    // from midnight.
    if (const auto start = timecodeFrames(splitSubframes(trimmed(sessionStart)))) startFrames_ = *start;
    // Added when a position wraps past midnight. Should the label not count, the fallback at a
    // nominal 30 is 24 * 3600 * 30 = 2,592,000 frames.
    dayFrames_ = timecodeFrames({"24:00:00:00", 0.0}).value_or(static_cast<double>(24 * 3600 * rate_.nominal));
}

bool SessionTextTimes::saysDropFrame(std::string_view timecodeFormat) {
    return timecodeFormat.find("Drop") != std::string_view::npos &&
           timecodeFormat.find("Non") == std::string_view::npos;
}

std::optional<kadro::TimecodeLabel> SessionTextTimes::sessionStartLabel(std::string_view sessionStart,
                                                                        std::string_view timecodeFormat) {
    auto label = kadro::TimecodeText::read(trimmed(sessionStart));
    if (label && saysDropFrame(timecodeFormat)) label->dropFrame = true;
    return label;
}

bool SessionTextTimes::isTimecode(std::string_view cell) {
    return std::count_if(cell.begin(), cell.end(), [](char c) { return c == ':' || c == ';'; }) == 3;
}

std::optional<std::int64_t> SessionTextTimes::read(std::string_view raw, bool fromSessionStart) const {
    const auto cell = trimmed(raw);
    if (cell.empty()) return std::nullopt;
    if (kadro::TimecodeText::isFixedWidth(cell))
        return positionOf(timecodeFrames(fixedWidthSubframes(cell)), fromSessionStart);
    // The cell's form from one look at each byte: cells come by the thousand.
    bool digitsOnly = true, bars = false, feet = false;
    int separators = 0;
    for (const char c : cell) {
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
        bars = bars || c == '|';
        feet = feet || c == '+';
        separators += c == ':' || c == ';';
    }
    // Digits alone are samples already, so neither the sample rate nor the session start changes
    // them.
    if (digitsOnly) return kadro::TimecodeText::decimalInteger(cell);
    if (bars) throw SessionTextError(SessionTextError::Kind::barsBeats);
    if (feet) {
        const auto frames = feetFrames(cell);
        if (!frames) return std::nullopt;
        // Film frames run at 24 a second whatever the session's frame rate: "1+00" is 16 frames,
        // at 48000 Hz 16 / 24 * 48000 = 32,000 samples. The session start is not taken off.
        return std::llround(*frames / filmFPS * static_cast<double>(sampleRate_));
    }
    if (separators == 3) { // as isTimecode tells
        return positionOf(timecodeFrames(splitSubframes(cell)), fromSessionStart);
    }
    if (separators == 0 || separators > 2) return std::nullopt;
    // One or two separators mean elapsed time, not a label, so 90 seconds at 48000 Hz are
    // 4,320,000 samples and fromSessionStart plays no part.
    const auto seconds = kadro::TimecodeText::elapsedSeconds(cell, kadro::TimecodeText::Elapsed::exported);
    return seconds ? std::optional(std::llround(*seconds * static_cast<double>(sampleRate_))) : std::nullopt;
}

std::optional<std::int64_t> SessionTextTimes::positionOf(std::optional<double> frames,
                                                         bool fromSessionStart) const {
    if (!frames) return std::nullopt;
    // At 30 frames without drop, a session starting at 23:59:00:00 (2,590,200) with a cell at
    // 00:01:00:00 (1,800) gives -2,588,400, and one day added makes 3,600 frames, two minutes in.
    // Durations skip this.
    if (fromSessionStart) {
        *frames -= startFrames_;
        // A session that starts before midnight runs past it.
        if (*frames < 0) *frames += dayFrames_;
    }
    return samplesOfFrames(*frames);
}

std::optional<double> SessionTextTimes::timecodeFrames(std::pair<std::string_view, double> cell) const {
    const auto [text, subframes] = cell;
    auto label = kadro::TimecodeText::read(text, kadro::TimecodeText::frameCount());
    if (!label) return std::nullopt;
    // A drop-frame session's labels count as drop frame when written with ":" for ";".
    if (rate_.dropFrame && !label->dropFrame && text.find(';') == std::string_view::npos) {
        // The last separator left in the label decides: a colon makes it drop frame, a dot does
        // not.
        const auto fields = kadro::TimecodeText::droppingSubframes(text);
        label->dropFrame = fields[fields.find_last_of(":.")] == ':';
    }
    const auto frames = kadro::Timecode::frames(*label, rate_.nominal);
    if (!frames) return std::nullopt;
    // The hundredths are added after the count, because drop-frame counting works on whole labels.
    return static_cast<double>(*frames) + subframes;
}

std::optional<double> SessionTextTimes::feetFrames(std::string_view cell) const {
    const auto [label, subframes] = splitSubframes(cell);
    // The caller has seen a "+", and it cannot have gone with the suffix, which is digits only, so
    // it is still in the label.
    const auto plus = label.find('+');
    const auto feet = label.substr(0, plus), frames = label.substr(plus + 1);
    if (!allDigits(feet) || !allDigits(frames)) return std::nullopt;
    const auto f = kadro::TimecodeText::decimalInteger(feet), ff = kadro::TimecodeText::decimalInteger(frames);
    // Frames run from 0 to 15 within a foot: "10+08" is 10 * 16 + 8 = 168 frames, while "10+16"
    // gives none. The cap on feet keeps the product small.
    if (!f || !ff || *ff >= framesPerFoot || *f > 1'000'000) return std::nullopt;
    return static_cast<double>(*f * framesPerFoot + *ff) + subframes;
}

std::int64_t SessionTextTimes::samplesOfFrames(double frames) const {
    return kadro::TimecodeClock::samplesOfFrames(frames, sampleRate_, rate_);
}

} // namespace norvi::protools
