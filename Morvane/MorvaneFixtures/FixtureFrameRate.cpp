/*
 * Turns a frame count into a timecode label and back, and into a sample position, with integer
 * arithmetic alone. Both label directions take the number of skipped labels from droppedPerMinute,
 * so they undo each other when drop-frame numbering is on.
 */
#include "Morvane/MorvaneFixtures/FixtureFrameRate.h"
#include <cstdio>
#include <stdexcept>

namespace morvane::fixtures {

namespace {

// Frame numbers skipped at each minute but the tenth: 2 per 30 label frames.
std::int64_t droppedPerMinute(const FixtureFrameRate& rate) {
    return rate.dropFrame ? rate.fps / 15 : 0;
}

} // namespace

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, FixtureFrameRate>& r) {
    f.required("fps", r.fps);
    f.defaulted("drop_frame", r.dropFrame);
    f.defaulted("pulled_down", r.pulledDown);
}
KADRO_RECORD_FIELDS(FixtureFrameRate);

std::string FixtureFrameRate::label() const {
    // Only 30 and 24 have a short decimal form; a pulled-down 60 reads "60/1.001".
    std::string text = pulledDown ? (fps == 30   ? "29.97"
                                     : fps == 24 ? "23.976"
                                                 : std::to_string(fps) + "/1.001")
                                  : std::to_string(fps);
    return dropFrame ? text + " Drop" : text;
}

std::string FixtureFrameRate::timecode(std::int64_t frames) const {
    const std::int64_t drop = droppedPerMinute(*this);
    if (drop > 0) {
        // Label numbers skipped so far: `drop` per minute, none at the tenth minutes.
        const std::int64_t perTen = fps * 600 - drop * 9, perMinute = fps * 60 - drop;
        const std::int64_t tens = frames / perTen, rest = frames % perTen;
        // Within ten minutes the first minute is `drop` frames longer, hence `rest - drop`. At 30
        // drop, frame 1800 gives (1800 - 2) / 1798 = 1, so 2 is added and the label is
        // 00:01:00;02, while frame 1799 stays 00:00:59;29.
        frames += drop * 9 * tens + (rest > drop ? drop * ((rest - drop) / perMinute) : 0);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld%c%02lld",
                  static_cast<long long>(frames / (fps * 3600)),
                  static_cast<long long>(frames / (fps * 60) % 60), static_cast<long long>(frames / fps % 60),
                  drop > 0 ? ';' : ':', static_cast<long long>(frames % fps));
    return text;
}

std::int64_t FixtureFrameRate::frames(const std::string& timecode) const {
    int h = 0, m = 0, s = 0, f = 0;
    char separator = 0;
    if (std::sscanf(timecode.c_str(), "%2d:%2d:%2d%c%2d", &h, &m, &s, &separator, &f) != 5 ||
        (separator != ':' && separator != ';') || m > 59 || s > 59 || f >= fps)
        throw std::invalid_argument("not a timecode: " + timecode);
    const std::int64_t drop = droppedPerMinute(*this);
    const std::int64_t minutes = h * 60 + m;
    if (drop > 0 && s == 0 && f < drop && m % 10 != 0)
        throw std::invalid_argument("a drop-frame label that is skipped: " + timecode);
    // Undoes timecode(): 00:01:00;02 gives 1802 - 2 * (1 - 0) = 1800.
    return (minutes * 60 + s) * fps + f - drop * (minutes - minutes / 10);
}

std::int64_t FixtureFrameRate::samples(std::int64_t frames, std::int64_t sampleRate) const {
    const std::int64_t num = std::int64_t{editRateNumerator()}, den = editRateDenominator();
    // Doubling and adding `num` rounds a half up without floating point: frame 1 of 29.97 at 48000
    // is 1601.6, which gives 1602.
    return (frames * sampleRate * den * 2 + num) / (2 * num);
}

} // namespace morvane::fixtures
