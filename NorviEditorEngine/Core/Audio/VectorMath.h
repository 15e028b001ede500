#pragma once
// Reductions over float vectors: the minimum, maximum and root mean square of a run of samples.
#include <span>

namespace norvi::editor::vectormath {

// The smallest value; +infinity for an empty run.
float minimum(std::span<const float> values) noexcept;
// The largest value; -infinity for an empty run.
float maximum(std::span<const float> values) noexcept;
// The square root of the mean of the squares; 0 for an empty run.
float rootMeanSquare(std::span<const float> values) noexcept;

// All three in one pass over the run.
struct Summary {
    float min = 0;
    float max = 0;
    float rms = 0;
};
Summary summarise(std::span<const float> values) noexcept;

} // namespace norvi::editor::vectormath
