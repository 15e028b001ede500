/*
 * Converts label fields to a frame count and back, taking the per-minute drop from the caller,
 * where 0 means plain counting. Going to a count, overflow yields no value; going back, the
 * skipped numbers are added with saturation.
 */
#include "KadroShared/Core/Utils/TimecodeCount.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>

namespace kadro {

std::int64_t TimecodeCount::droppedPerMinute(std::int64_t fps) {
    return fps > 0 && fps % 30 == 0 ? fps / 15 : 0;
}

std::optional<std::int64_t> TimecodeCount::frames(const TimecodeLabel& of, std::int64_t fps,
                                                  std::int64_t dropped) {
    const auto minutes = checkedAdd(checkedMul(of.hours, 60), of.minutes);
    const auto count =
        checkedAdd(checkedMul(checkedAdd(checkedMul(minutes, 60), of.seconds), fps), of.frames);
    if (!count || dropped == 0) return count;
    const auto skipped = checkedMul(dropped, *minutes - *minutes / 10);
    return skipped ? checkedSub(*count, *skipped) : std::nullopt;
}

TimecodeLabel TimecodeCount::fields(std::int64_t count, std::int64_t fps, std::int64_t dropped) {
    std::int64_t numbered = std::max<std::int64_t>(count, 0);
    const auto perMinute = checkedSub(checkedMul(fps, 60), dropped);
    const auto perTenMinutes = checkedAdd(checkedMul(perMinute, 10), dropped);
    if (dropped > 0 && perTenMinutes && *perMinute > 0) {
        const std::int64_t tens = numbered / *perTenMinutes, rest = numbered % *perTenMinutes;
        std::int64_t skipped = saturatingInt64(static_cast<double>(dropped) * 9 * static_cast<double>(tens));
        // The first minute of each ten keeps all its numbers, so it is `dropped` frames longer
        // than the rest. At 30 fps with 2 dropped, frame 1800 gives (1800 - 2) / 1798 = 1 skip,
        // number 1802, label 00:01:00:02.
        if (rest > dropped) skipped += dropped * ((rest - dropped) / *perMinute);
        numbered = saturatingAdd(numbered, skipped);
    }
    const std::int64_t seconds = numbered / fps;
    return {seconds / 3600, seconds / 60 % 60, seconds % 60, numbered % fps, false};
}

} // namespace kadro
