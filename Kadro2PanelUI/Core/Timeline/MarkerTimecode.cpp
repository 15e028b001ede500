#include "Kadro2PanelUI/Core/Timeline/MarkerTimecode.h"

#include "Kadro2PanelUI/Core/Timeline/TimecodeFields.h"

#include <cmath>

namespace kadro {

std::int64_t MarkerTimecode::startOffsetSamples(const std::string& startTimecode, std::int64_t sampleRate,
                                                double frameRate) {
    const auto fields = TimecodeFields::parse(startTimecode);
    if (fields.size() != 4) return 0;
    const auto whole = TimecodeFields::wholeSeconds(fields[0].value_or(0), fields[1].value_or(0), fields[2].value_or(0));
    const double frameSamples = frameRate > 0 ? std::round(double(sampleRate) * (double(fields[3].value_or(0)) / frameRate)) : 0;
    std::int64_t samples = 0;
    if (!whole || !TimecodeFields::fitsInteger(frameSamples) || __builtin_mul_overflow(sampleRate, *whole, &samples) ||
        __builtin_add_overflow(samples, std::int64_t(frameSamples), &samples))
        return 0;
    return samples;
}

std::string MarkerTimecode::string(std::int64_t samples, const std::string& startTimecode, std::int64_t sampleRate,
                                   double frameRate) {
    if (sampleRate < 1) return TimecodeFields::zero;
    std::int64_t total = 0;
    if (__builtin_add_overflow(samples, startOffsetSamples(startTimecode, sampleRate, frameRate), &total))
        return TimecodeFields::zero;
    const double secs = double(total) / double(sampleRate);
    const double rate = frameRate > 0 ? frameRate : 0;
    const double parts[4] = {std::floor(secs / 3600), std::floor(std::fmod(secs, 3600) / 60), std::floor(std::fmod(secs, 60)),
                             std::floor((secs - std::floor(secs)) * rate)};
    for (double part : parts)
        if (!TimecodeFields::fitsInteger(part)) return TimecodeFields::zero;
    return TimecodeFields::text(std::int64_t(parts[0]), std::int64_t(parts[1]), std::int64_t(parts[2]),
                                std::int64_t(parts[3]));
}

} // namespace kadro
