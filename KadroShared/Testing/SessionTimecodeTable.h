#pragma once
// Test-only: positions a session's timecode names at 23.976, 24, 25, 29.97 and 29.97 drop-frame, near the
// start and 20 and 60 minutes in, worked out here by frame-count arithmetic: a label counts whole frames
// at the nominal rate (drop-frame skipping frames 00 and 01 each minute but every tenth), and frame k
// after the start begins at the sample nearest k × 48000 / rate.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kadro::testing {

struct SessionTimecodeCase {
    double frameRate = 25;
    bool dropFrame = false;
    std::string start;          // 01:00:00:00, or 01:00:00;00 drop-frame
    std::string label;          // the session's label of the position
    std::int64_t sample = 0;    // first sample of the label's frame, counted from the start
    std::int64_t midSample = 0; // a sample half a frame later, still in that frame
    std::int64_t fromZero = 0;  // first sample of the label's frame, counted from 00:00:00:00

    static constexpr std::int64_t sampleRate = 48000;
    std::string name() const { return label + " at " + std::to_string(frameRate) + (dropFrame ? " DF" : ""); }
};

// Names a case in a parameterised test's output.
inline void PrintTo(const SessionTimecodeCase& c, std::ostream* os) {
    *os << c.name();
}

// Frames from 00:00:00:00 to h:m:s:f counted at `nominal` a label second.
inline std::int64_t sessionTimecodeFrames(std::int64_t h, std::int64_t m, std::int64_t s, std::int64_t f,
                                          std::int64_t nominal, bool dropFrame) {
    const std::int64_t minutes = h * 60 + m;
    const std::int64_t skipped = dropFrame ? 2 * (minutes - minutes / 10) : 0;
    return (minutes * 60 + s) * nominal + f - skipped;
}

inline std::int64_t sessionTimecodeSample(std::int64_t frames, double frameRate) {
    return std::llround(static_cast<long double>(frames) * SessionTimecodeCase::sampleRate / frameRate);
}

inline std::vector<SessionTimecodeCase> sessionTimecodeCases() {
    struct Rate {
        double frameRate;
        std::int64_t nominal;
        bool dropFrame;
    };
    struct Fields {
        std::int64_t h, m, s, f;
    };
    const Rate rates[] = {
        {23.976, 24, false}, {24, 24, false}, {25, 25, false}, {29.97, 30, false}, {29.97, 30, true}};
    // Near the start, 20 minutes in, the first frame of minute 21 (drop-frame skips 00 and 01), 60 minutes
    // in.
    const Fields positions[] = {{1, 0, 0, 12}, {1, 20, 0, 7}, {1, 21, 0, 2}, {2, 0, 0, 5}};
    auto two = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    std::vector<SessionTimecodeCase> cases;
    for (const auto& r : rates) {
        const auto start = sessionTimecodeFrames(1, 0, 0, 0, r.nominal, r.dropFrame);
        for (const auto& p : positions) {
            const auto at = sessionTimecodeFrames(p.h, p.m, p.s, p.f, r.nominal, r.dropFrame);
            SessionTimecodeCase c;
            c.frameRate = r.frameRate;
            c.dropFrame = r.dropFrame;
            c.start = r.dropFrame ? "01:00:00;00" : "01:00:00:00";
            c.label = two(p.h) + ":" + two(p.m) + ":" + two(p.s) + (r.dropFrame ? ";" : ":") + two(p.f);
            c.sample = sessionTimecodeSample(at - start, r.frameRate);
            c.midSample = c.sample + std::llround(SessionTimecodeCase::sampleRate / r.frameRate / 2);
            c.fromZero = sessionTimecodeSample(at, r.frameRate);
            cases.push_back(c);
        }
    }
    return cases;
}

} // namespace kadro::testing
