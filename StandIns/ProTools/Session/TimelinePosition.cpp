/*
 * Converts timeline positions between samples counted from the session start and their text on the
 * wire, a sample count or a time code label. parse reads the text and format writes it, shifting
 * by the session's start where the text counts from time code zero. Labels become frame numbers,
 * which run without gaps, and these become samples in whole-number arithmetic. Samples round down
 * to a frame and frames round up to a sample, so a frame's first sample leads back to the same
 * frame.
 */
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Session/StandInSession.h"

#include <charconv>
#include <cstdio>

namespace standin {

namespace {

// The end check refuses trailing characters such as "12x"; from_chars itself refuses leading
// spaces, a plus sign and counts beyond 64 bits.
std::optional<std::int64_t> wholeNumber(const std::string& text) {
    std::int64_t out = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || out < 0)
        return std::nullopt;
    return out;
}

// Labels per (sampleRate * speed) samples: frames = samples * fps * 1000 / (sampleRate * speed), with
// speed 1001 for pulled-down rates. Split at whole periods so no product leaves 64 bits.
std::int64_t period(std::int64_t sampleRate, const StandInTimecodeRate& rate) {
    // At 48000 Hz a pulled-down period is 48,048,000 samples, in which a nominal 30 frames a
    // second make exactly 30,000 frames.
    return sampleRate * (rate.pulledDown ? 1001 : 1000);
}

// Frames (times `scale`) that have begun by the sample.
std::int64_t framesAt(std::int64_t samples, std::int64_t sampleRate, const StandInTimecodeRate& rate,
                      std::int64_t scale = 1) {
    const auto p = period(sampleRate, rate);
    const auto perPeriod = rate.fps * 1000 * scale;
    // Truncating division gives the frame begun only for samples of zero or more. At 48000 Hz and
    // pulled-down 30 a frame lasts 1601.6 samples, so sample 1601 is still in frame 0 and 1602 is
    // in frame 1.
    return samples / p * perPeriod + samples % p * perPeriod / p;
}

// The first sample of a frame: rounded up, so that the frame's samples all lie at or after it.
std::int64_t firstSampleOf(std::int64_t frames, std::int64_t sampleRate, const StandInTimecodeRate& rate) {
    const auto perPeriod = rate.fps * 1000;
    const auto p = period(sampleRate, rate);
    // Frame 1 at 48000 Hz and pulled-down 30 starts at 1601.6, rounded up to 1602; sample 1601
    // would read back as frame 0.
    const auto rest = frames % perPeriod * p;
    return frames / perPeriod * p + (rest + perPeriod - 1) / perPeriod;
}

// Frame numbers of drop-frame labels: each minute but every tenth leaves out the first numbers.
std::int64_t frameNumberOf(std::int64_t h, std::int64_t m, std::int64_t s, std::int64_t f,
                           const StandInTimecodeRate& rate) {
    const auto minutes = h * 60 + m;
    // With 30 frames a second and 2 dropped, 00:01:00;02 is 1802 - 2 = 1800, the number right
    // after 00:00:59;29.
    return (minutes * 60 + s) * rate.fps + f - rate.droppedPerMinute() * (minutes - minutes / 10);
}

std::string labelOfFrameNumber(std::int64_t n, const StandInTimecodeRate& rate) {
    if (const auto drop = rate.droppedPerMinute()) {
        const auto perTenMinutes = rate.fps * 600 - drop * 9;
        const auto perMinute = rate.fps * 60 - drop;
        const auto tens = n / perTenMinutes, rest = n % perTenMinutes;
        // Puts the skipped numbers back so that plain division yields the label. Ten minutes hold
        // nine drops, and the first of the ten is longer by `drop`, hence rest - drop. With 30 and
        // 2, frame 1799 stays as it is and reads 00:00:59;29, while 1800 becomes 1802 and reads
        // 00:01:00;02.
        n += drop * 9 * tens + (rest > drop ? drop * ((rest - drop) / perMinute) : 0);
    }
    const auto seconds = n / rate.fps;
    char text[48];
    // Drop-frame labels set their frames off with ";".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld%c%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                  rate.dropFrame ? ';' : ':', static_cast<long long>(n % rate.fps));
    return text;
}

std::int64_t wireOrigin(const StandInSession& session) {
    return session.positionsFromTimecodeZero ? session.start : 0;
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

std::int64_t TimelinePosition::labelSamples(const std::string& text, std::int64_t sampleRate,
                                            const StandInTimecodeRate& rate) {
    unsigned h = 0, m = 0, s = 0, f = 0;
    char separator = 0, tail = 0;
    // Exactly five conversions must succeed: `tail` fills only when something follows the frames,
    // so a label with hundredths is refused.
    const auto read = std::sscanf(text.c_str(), "%2u:%2u:%2u%c%2u%c", &h, &m, &s, &separator, &f, &tail);
    const auto badText = [&] {
        return StandInRefusal::invalid("\"" + text + "\" is not a timeline position");
    };
    if (read != 5 || (separator != ':' && separator != ';') || m > 59 || s > 59 ||
        f >= static_cast<unsigned>(rate.fps))
        throw badText();
    // Let through at 30 frames and 2 dropped, 00:01:00;00 would count as frame 1798, the same as
    // 00:00:59;28. Minutes 0, 10, 20 and so on keep all their numbers.
    if (s == 0 && m % 10 != 0 && f < rate.droppedPerMinute())
        throw StandInRefusal::invalid("\"" + text + "\" is a frame number that drop-frame time code skips");
    return firstSampleOf(frameNumberOf(h, m, s, f, rate), sampleRate, rate);
}

std::int64_t TimelinePosition::frameStart(std::int64_t frames, std::int64_t sampleRate,
                                         const StandInTimecodeRate& rate) {
    return firstSampleOf(frames, sampleRate, rate);
}

std::string TimelinePosition::label(std::int64_t samples, std::int64_t sampleRate,
                                    const StandInTimecodeRate& rate, bool subFrames) {
    auto text = labelOfFrameNumber(framesAt(samples, sampleRate, rate), rate);
    if (subFrames) {
        char hundredths[8];
        // Counts in hundredths and keeps the last two digits, which dropped labels leave alone as
        // they shift whole frames. With 1600 samples a frame, sample 800 gives .50.
        std::snprintf(hundredths, sizeof hundredths, ".%02lld",
                      static_cast<long long>(framesAt(samples, sampleRate, rate, 100) % 100));
        text += hundredths;
    }
    return text;
}

std::int64_t TimelinePosition::parse(const std::string& text, Unit unit, const StandInSession& session) {
    std::int64_t fromStart = 0;
    if (unit == Unit::samples) {
        const auto n = wholeNumber(text);
        if (!n) throw StandInRefusal::invalid("\"" + text + "\" is not a timeline position");
        // With the session counting from time code zero and a start of 1000, "1500" becomes 500;
        // otherwise it stays 1500.
        fromStart = *n - wireOrigin(session);
    } else {
        fromStart = labelSamples(text, session.sampleRate, session.timecodeRate) - session.start;
    }
    if (fromStart < 0) throw StandInRefusal::invalid("\"" + text + "\" lies before the session start");
    return fromStart;
}

std::int64_t TimelinePosition::wireSamples(std::int64_t samples, const StandInSession& session) {
    return samples + wireOrigin(session);
}

std::string TimelinePosition::format(std::int64_t samples, Unit unit, const StandInSession& session,
                                     bool subFrames) {
    if (unit == Unit::samples) return std::to_string(wireSamples(samples, session));
    return label(samples + session.start, session.sampleRate, session.timecodeRate, subFrames);
}

} // namespace standin
