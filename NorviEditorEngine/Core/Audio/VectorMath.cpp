/*
 * Each reduction is a single loop that OpenMP may vectorise. The extremes start from the
 * infinities, so any ordinary sample replaces them and an empty run needs no branch.
 */
#include "NorviEditorEngine/Core/Audio/VectorMath.h"

#include <cmath>
#include <limits>

namespace norvi::editor::vectormath {

float minimum(std::span<const float> values) noexcept {
    float result = std::numeric_limits<float>::infinity();
    const float* p = values.data();
    const std::size_t n = values.size();
#pragma omp simd reduction(min : result)
    // A NaN sample compares false and leaves the result as it was.
    for (std::size_t i = 0; i < n; ++i) result = p[i] < result ? p[i] : result;
    return result;
}

float maximum(std::span<const float> values) noexcept {
    float result = -std::numeric_limits<float>::infinity();
    const float* p = values.data();
    const std::size_t n = values.size();
#pragma omp simd reduction(max : result)
    for (std::size_t i = 0; i < n; ++i) result = p[i] > result ? p[i] : result;
    return result;
}

float rootMeanSquare(std::span<const float> values) noexcept {
    // Without this an empty run would divide 0 by 0 and return NaN.
    if (values.empty()) return 0;
    float sum = 0;
    const float* p = values.data();
    const std::size_t n = values.size();
#pragma omp simd reduction(+ : sum)
    // The reduction lets the additions be reordered, so the last bits can depend on vector width.
    // Samples 3 and 4 sum to 25, and the root of 12.5 is about 3.54.
    for (std::size_t i = 0; i < n; ++i) sum += p[i] * p[i];
    return std::sqrt(sum / float(n));
}

Summary summarise(std::span<const float> values) noexcept {
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    float sum = 0;
    const float* p = values.data();
    const std::size_t n = values.size();
#pragma omp simd reduction(min : lo) reduction(max : hi) reduction(+ : sum)
    for (std::size_t i = 0; i < n; ++i) {
        lo = p[i] < lo ? p[i] : lo;
        hi = p[i] > hi ? p[i] : hi;
        sum += p[i] * p[i];
    }
    return {lo, hi, n ? std::sqrt(sum / float(n)) : 0.0f};
}

} // namespace norvi::editor::vectormath
