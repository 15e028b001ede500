#include "Morvane/Session/TimecodeCounting.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace morvane {

namespace {

std::int64_t saturated(double value) {
    if (!(std::abs(value) < 9.2e18)) return value > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    return static_cast<std::int64_t>(value);
}

} // namespace

TimecodeCounting TimecodeCounting::of(double frameRate, bool dropFrame) {
    const double rate = frameRate > 0 && std::isfinite(frameRate) ? frameRate : 25.0;
    return {std::max<std::int64_t>(saturated(std::round(rate)), 1), rate, dropFrame};
}

std::int64_t TimecodeCounting::droppedPerMinute() const {
    return dropFrame ? kadro::TimecodeCount::droppedPerMinute(fps) : 0;
}

std::string TimecodeCounting::label(std::int64_t frames) const {
    const std::int64_t dropped = droppedPerMinute();
    if (dropped == 0 || !kadro::checkedMul(fps, std::int64_t{36000}))
        return AAFSessionEngine::framesToTC(frames, fps);
    auto fields = kadro::TimecodeCount::fields(frames, fps, dropped);
    fields.dropFrame = true;
    return fields.formatted();
}

std::int64_t TimecodeCounting::frames(std::int64_t samples, std::int64_t sampleRate) const {
    if (sampleRate <= 0) return 0;
    const double exact = (static_cast<double>(samples) + 1.0) * frameRate / static_cast<double>(sampleRate);
    return saturated(std::floor(exact));
}

} // namespace morvane
