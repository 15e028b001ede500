/*
 * Supplies the interpolation kinds and their JSON texts; AAFNamedCase pairs a kind with a
 * definition's name and AUID when it is `other`.
 */
#pragma once
// How an automation lane's values are joined between control points.
#include "Morvane/Automation/AAFNamedCase.h"

namespace morvane {

// A new kind needs its row in the table below, ahead of `other`, or it has no text to be written
// and read by.
enum class AAFInterpolationKind { constant, linear, log, bSpline, power, other };

using AAFInterpolation = AAFNamedCase<AAFInterpolationKind>;

} // namespace morvane

template <> struct kadro::EnumTexts<morvane::AAFInterpolationKind> {
    // The texts are independent of the enumerator names, as "b_spline" for bSpline shows, so an
    // enumerator can be renamed without changing the JSON.
    static constexpr auto table =
        textTable<morvane::AAFInterpolationKind>({{morvane::AAFInterpolationKind::constant, "constant"},
                                                  {morvane::AAFInterpolationKind::linear, "linear"},
                                                  {morvane::AAFInterpolationKind::log, "log"},
                                                  {morvane::AAFInterpolationKind::bSpline, "b_spline"},
                                                  {morvane::AAFInterpolationKind::power, "power"},
                                                  {morvane::AAFInterpolationKind::other, "other"}});
};
