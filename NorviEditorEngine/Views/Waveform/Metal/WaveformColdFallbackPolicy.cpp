/*
 * Picks a power-of-two coarsening of the visible columns so that one small tile spans them, and
 * reads the switch for it from the environment.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformColdFallbackPolicy.h"

#include <cstdlib>
#include <cstring>

namespace norvi::editor {
namespace {

std::int64_t divideRoundingUp(std::int64_t a, std::int64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

} // namespace

WaveformColdFallbackPolicy::Configuration WaveformColdFallbackPolicy::Configuration::fromEnvironment() {
    const char* value = std::getenv("NORVIEDITOR_WAVEFORM_COLD_FALLBACK");
    return {value && std::strcmp(value, "1") == 0};
}

std::optional<WaveformColdFallbackPolicy::CoarseTile>
WaveformColdFallbackPolicy::coarseTile(std::int64_t lower, std::int64_t upper, double currentSamplesPerPixel) {
    if (!(currentSamplesPerPixel > 0) || lower < 0 || lower >= upper) return std::nullopt;
    const std::int64_t n = upper - lower;
    // The loop stops below 64, not at 64, because an unaligned start can add a column: for 1 ..<
    // 127 the factor is 2, 126 / 2 gives 63, yet columns 0 ..< 64 are needed.
    std::int64_t factor = 1;
    while (divideRoundingUp(n, factor) >= maximumColumns && factor < (std::int64_t(1) << 30)) factor *= 2;
    const std::int64_t first = lower / factor;
    const std::int64_t count = divideRoundingUp(upper, factor) - first;
    if (count < 1 || count > maximumColumns) return std::nullopt;
    return CoarseTile{currentSamplesPerPixel * double(factor), first, count, factor};
}

} // namespace norvi::editor
