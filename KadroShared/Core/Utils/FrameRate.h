#pragma once
// A timecode's frame rate as it travels with positions: the frames a label second counts (nominal),
// the exact rate those frames pass at (a fraction), and whether labels drop frame numbers. `of` is the
// one rule for the exact rate of a rate given as a number, with one tolerance:
// - within 0.01 of n × 1000/1001 (23.976, 29.97, 59.94) and nearer to it than to n: n × 1000/1001;
// - else within 0.01 of a whole n: n;
// - else to the thousandth.
// The drop flag never changes the exact rate (a session's "30 Drop" runs at 30) and holds only at a nominal
// multiple of 30. A timecode that counts nominal frames (an AAF's, whose fps is 30 for 29.97 drop-frame)
// goes through `ofNominal`: a whole drop-frame count runs at n × 1000/1001.
#include <cstdint>
#include <optional>

namespace kadro {

struct FrameRate {
    std::int64_t nominal = 25; // label frames a second, at least 1
    std::int64_t frames = 25;  // the exact rate: `frames` every `seconds` seconds
    std::int64_t seconds = 1;
    bool dropFrame = false;

    // Spelled out, so that a brace of a number and a flag cannot stand for a rate.
    constexpr FrameRate() = default;
    constexpr FrameRate(std::int64_t nominal, std::int64_t frames, std::int64_t seconds, bool dropFrame)
        : nominal(nominal), frames(frames), seconds(seconds), dropFrame(dropFrame) {}

    // None for a rate that is not finite or whose nominal would be below 1 or beyond 1,000,000.
    static std::optional<FrameRate> of(double fps, bool dropFrame = false);
    // A nominal count's rate: a whole count of a multiple of 30 that drops frames runs at n × 1000/1001.
    static std::optional<FrameRate> ofNominal(double fps, bool dropFrame);
    // The same as `of`, 25 fps for a rate `of` refuses.
    static FrameRate orDefault(double fps, bool dropFrame = false);

    // Frames a second, as the clock counts them.
    double value() const { return static_cast<double>(frames) / static_cast<double>(seconds); }
    // Whether the frames pass at 1000/1001 of the nominal rate.
    bool pulledDown() const { return seconds == 1001; }
    // Whether both count the same frames at the same exact rate.
    bool sameClock(const FrameRate& other) const;

    bool operator==(const FrameRate&) const = default;
};

} // namespace kadro
