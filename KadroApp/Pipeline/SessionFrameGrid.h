#pragma once
// The session's frames as sample positions counted from its start: frame n after the start frame lies
// where the host places it (TimecodeClock::placedSample), less where it places the start frame.
#include "KadroShared/Core/Utils/FrameRate.h"

#include <cstdint>

namespace kadro {

class SessionFrameGrid {
public:
    // `startFrame` is the session start's frame count on `rate`'s clock; `sampleRate` above 0.
    SessionFrameGrid(FrameRate rate, std::int64_t startFrame, std::int64_t sampleRate);

    // Where the frame `n` frames after the start begins.
    std::int64_t frameStart(std::int64_t n) const;
    // The start of the frame nearest to `sample` (at or after the session start), halves going later.
    std::int64_t nearestFrameStart(std::int64_t sample) const;
    // A distance in samples as frames and as milliseconds.
    double frames(std::int64_t samples) const;
    double milliseconds(std::int64_t samples) const;

private:
    FrameRate rate_;
    std::int64_t startFrame_;
    std::int64_t sampleRate_;
    std::int64_t origin_;
};

} // namespace kadro
