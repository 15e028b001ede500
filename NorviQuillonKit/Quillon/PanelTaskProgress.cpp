/*
 * Turns numbers into progress values through one range check, which direct callers see as an empty
 * optional and JSON decoding as a DecodingError.
 */
#include "NorviQuillonKit/Quillon/PanelTaskProgress.h"

#include "KadroShared/Core/Coding/DecodingError.h"

#include <cmath>
#include <fmt/format.h>

namespace quillon {

const PanelTaskProgress PanelTaskProgress::start{0.0};
const PanelTaskProgress PanelTaskProgress::finished{1.0};

std::optional<PanelTaskProgress> PanelTaskProgress::make(double fraction) {
    // NaN is false in both comparisons, so only the isfinite test stops it; 0 and 1 themselves
    // pass.
    if (!std::isfinite(fraction) || fraction < 0 || fraction > 1) return std::nullopt;
    return PanelTaskProgress(fraction);
}

PanelTaskProgress PanelTaskProgress::fromJson(const kadro::Json& json, const std::string& path) {
    const auto fraction = kadro::decode<double>(json, path);
    auto progress = make(fraction);
    if (!progress) throw kadro::DecodingError(path, fmt::format("progress {} is outside 0...1", fraction));
    return *progress;
}

} // namespace quillon
