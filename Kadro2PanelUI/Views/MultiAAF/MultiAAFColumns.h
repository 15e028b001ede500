#pragma once
// The column widths the arrangement list's header and rows share: fixed columns of 382 points and the
// rest split 5 : 2 between the file and duration columns.
#include <array>

namespace kadro {

struct MultiAAFColumns {
    static constexpr double fixedWidth = 382;

    // One flexible unit: a seventh of the width beyond the fixed columns, never negative.
    static double unit(double width) { return (width > fixedWidth ? width - fixedWidth : 0) / 7; }

    // The header's nine columns, left to right.
    static std::array<double, 9> header(double width) {
        const double u = unit(width);
        return {32, 32, 16, 5 * u, 2 * u, 140, 57, 63, 42};
    }

    // A row's thirteen columns (elements and gaps), left to right.
    static std::array<double, 13> row(double width) {
        const double u = unit(width);
        return {24, 8, 32, 16, 5 * u, 2 * u, 140, 8, 33, 16, 63, 16, 26};
    }
};

} // namespace kadro
