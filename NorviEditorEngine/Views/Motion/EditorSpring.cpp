/*
 * Evaluates a damped spring in closed form, so a view can ask for its place at a moment without
 * stepping through the time before.
 */
#include "NorviEditorEngine/Views/Motion/EditorSpring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace norvi::editor {

namespace {

double omegaOf(double response) {
    // The floor keeps a response of zero or less from dividing by zero; such a spring is
    // practically at its end at once.
    return 2 * std::numbers::pi / std::max(response, 1e-6);
}

} // namespace

double EditorSpring::position(double seconds) const {
    if (seconds <= 0) return 0;
    const double omega = omegaOf(response);
    const double zeta = std::max(dampingFraction, 0.0);
    const double decay = zeta * omega;
    // A fraction above 1 moves as if it were exactly 1, which also keeps the square root below
    // from taking a negative number.
    if (zeta >= 1) return 1 - std::exp(-omega * seconds) * (1 + omega * seconds);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-decay * seconds) *
                   (std::cos(damped * seconds) + decay / damped * std::sin(damped * seconds));
}

double EditorSpring::settlingTime(double tolerance) const {
    const double omega = omegaOf(response);
    // The lower bound keeps decay above zero, so even an undamped spring gets a finite time.
    const double zeta = std::clamp(dampingFraction, 1e-3, 1.0);
    if (zeta >= 1) {
        // e^(-wt)(1 + wt) <= tolerance, found by doubling then bisecting.
        double hi = 1 / omega;
        while (std::exp(-omega * hi) * (1 + omega * hi) > tolerance)
            hi *= 2;
        double lo = 0;
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2;
            (std::exp(-omega * mid) * (1 + omega * mid) > tolerance ? lo : hi) = mid;
        }
        // The upper bound is returned because it meets the tolerance.
        return hi;
    }
    // For response 0.4 and fraction 0.82, decay is about 12.88 and damped 8.99, which gives about
    // 0.66 s at tolerance 0.0005.
    const double decay = zeta * omega;
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    // The envelope of the distance from the end: e^(-decay t) (1 + decay / damped).
    return std::log((1 + decay / damped) / tolerance) / decay;
}

} // namespace norvi::editor
