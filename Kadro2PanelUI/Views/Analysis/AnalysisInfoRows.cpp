#include "Kadro2PanelUI/Views/Analysis/AnalysisInfoRows.h"

#include <fmt/format.h>

#include <cmath>

namespace kadro {

std::string AnalysisInfoRows::frameRateText(double fps) {
    const double whole = std::round(fps);
    if (whole == fps && std::abs(whole) < 1e15) return fmt::format("{}", static_cast<long long>(whole));
    return fmt::format("{:.3f}", fps);
}

} // namespace kadro
