#include "KadroApp/Pipeline/MultiAAF/MultiAAFTimecode.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <stdexcept>

namespace kadro {
namespace {

using Checked = CheckedArithmetic;

bool dropsFrames(std::int64_t numbering) {
    return numbering == 30 || numbering == 60;
}

// Frame numbers skipped at each minute not divisible by ten.
std::int64_t skippedPerMinute(std::int64_t numbering) {
    return numbering == 60 ? 4 : 2;
}

} // namespace

std::int64_t MultiAAFTimecode::numbering(double frameRate) {
    if (!std::isfinite(frameRate) || !(frameRate >= 0.5))
        throw std::domain_error("frame rate must be finite and at least 0.5");
    return Checked::rounded(frameRate);
}

std::int64_t MultiAAFTimecode::frameIndex(const TimecodeLabel& of, std::int64_t numbering, bool dropFrame) {
    const auto minutes = Checked::add(Checked::multiply(of.hours, 60), of.minutes);
    const auto seconds = Checked::add(Checked::multiply(minutes, 60), of.seconds);
    auto count = Checked::add(Checked::multiply(seconds, numbering), of.frames);
    if (dropFrame && dropsFrames(numbering))
        count = Checked::subtract(count, skippedPerMinute(numbering) * (minutes - minutes / 10));
    return count;
}

TimecodeLabel MultiAAFTimecode::dropFrameLabel(std::int64_t ofFrameIndex, std::int64_t numbering) {
    const std::int64_t k = skippedPerMinute(numbering);
    const std::int64_t perMinute = numbering * 60 - k;
    const std::int64_t perTenMinutes = perMinute * 10 + k;
    const std::int64_t dropped = numbering == 60 ? 36 : 18;
    const std::int64_t t = ofFrameIndex / perTenMinutes;
    const std::int64_t r = ofFrameIndex - t * perTenMinutes;
    auto g = Checked::add(ofFrameIndex, Checked::multiply(dropped, t));
    if (r >= k) g = Checked::add(g, k * ((r - k) / perMinute));
    return {g / (numbering * 3600), g / (numbering * 60) % 60, g / numbering % 60, g % numbering};
}

TimecodeLabel MultiAAFTimecode::label(double forRealSeconds, double labelFrameRate, bool dropFrame) {
    const auto n = numbering(labelFrameRate);
    const auto frames = Checked::rounded(forRealSeconds * static_cast<double>(n));
    if (dropFrame && dropsFrames(n)) return dropFrameLabel(frames, n);
    const std::int64_t w = frames / n;
    return {w / 3600, w / 60 % 60, w % 60, frames % n, false};
}

std::int64_t MultiAAFTimecode::labelToRealSamples(std::int64_t position, double frameRate, bool dropFrame,
                                                  std::optional<std::int64_t> sampleRate) {
    const auto n = numbering(frameRate);
    const auto nominal = static_cast<double>(n);
    if (dropFrame && dropsFrames(n) && sampleRate && *sampleRate > 0) {
        const std::int64_t minutes = position / Checked::multiply(*sampleRate, 60);
        const auto skipped = static_cast<double>(skippedPerMinute(n) * (minutes - minutes / 10));
        const auto sr = static_cast<double>(*sampleRate);
        return Checked::rounded((nominal * (static_cast<double>(position) / sr) - skipped) / frameRate * sr);
    }
    return Checked::rounded(nominal / frameRate * static_cast<double>(position));
}

} // namespace kadro
