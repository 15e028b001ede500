/*
 * Maps each grid case to its length in seconds through a table, and finds a case again by
 * comparing lengths.
 */
#include "NorviEditorEngine/Models/Timeline/SecondsGrid.h"

#include <cstdio>

namespace norvi::editor {

namespace {
// Indexed by the enum value, so the order here must follow the Case enumerators.
constexpr std::array<double, 9> gridSeconds{0, 0.1, 0.25, 0.5, 1, 2, 5, 10, 30};
}

const std::array<SecondsGrid, 9> SecondsGrid::allCases{off, tenth, quarter, half,  one,
                                                       two, five,  ten,     thirty};

double SecondsGrid::seconds() const noexcept {
    return gridSeconds[std::size_t(case_)];
}

std::optional<SecondsGrid> SecondsGrid::fromRawValue(double seconds) {
    // The match is exact, without tolerance: 0.25 finds quarter, 0.3 finds nothing.
    for (SecondsGrid grid : allCases)
        if (grid.seconds() == seconds) return grid;
    return std::nullopt;
}

SecondsGrid SecondsGrid::grid(double from) {
    return fromRawValue(from).value_or(one);
}

std::string SecondsGrid::label(double forSeconds) {
    // Written as a negation so that NaN also reads "Off".
    if (!(forSeconds > 0)) return "Off";
    char text[64];
    std::snprintf(text, sizeof text, "%g s", forSeconds);
    return text;
}

} // namespace norvi::editor
