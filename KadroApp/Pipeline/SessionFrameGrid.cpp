#include "KadroApp/Pipeline/SessionFrameGrid.h"

#include "KadroShared/Core/Utils/TimecodeClock.h"

#include <algorithm>
#include <cstdlib>

namespace kadro {

SessionFrameGrid::SessionFrameGrid(FrameRate rate, std::int64_t startFrame, std::int64_t sampleRate)
    : rate_(rate), startFrame_(startFrame), sampleRate_(sampleRate),
      origin_(TimecodeClock::placedSample(startFrame, sampleRate, rate)) {}

std::int64_t SessionFrameGrid::frameStart(std::int64_t n) const {
    return TimecodeClock::placedSample(startFrame_ + n, sampleRate_, rate_) - origin_;
}

std::int64_t SessionFrameGrid::nearestFrameStart(std::int64_t sample) const {
    // The estimate is off by at most one frame either way: the grid's rounding is a sample.
    const auto guess = TimecodeClock::frameNearestTo(sample, sampleRate_, rate_);
    std::int64_t best = frameStart(std::max<std::int64_t>(guess - 1, 0));
    for (auto n = std::max<std::int64_t>(guess, 0); n <= guess + 1; ++n) {
        const auto at = frameStart(n);
        if (std::abs(at - sample) <= std::abs(best - sample)) best = at;
    }
    return best;
}

double SessionFrameGrid::frames(std::int64_t samples) const {
    return static_cast<double>(samples) * rate_.value() / static_cast<double>(sampleRate_);
}

double SessionFrameGrid::milliseconds(std::int64_t samples) const {
    return static_cast<double>(samples) * 1000.0 / static_cast<double>(sampleRate_);
}

} // namespace kadro
