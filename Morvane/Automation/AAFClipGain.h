#pragma once
// A clip's constant gain.
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Automation/AutomationCoding.h"

#include <cmath>
#include <optional>

namespace morvane {

struct AAFClipGain {
    double linear = 1; // linear amplitude factor; 1 is unity gain

    // 20 log10(x) for a finite x above 0; nothing for 0, negatives, infinities and NaN.
    static std::optional<double> decibels(double fromLinear) {
        if (!(fromLinear > 0) || !std::isfinite(fromLinear)) return std::nullopt;
        return 20 * std::log10(fromLinear);
    }
    std::optional<double> decibels() const { return decibels(linear); }

    bool operator==(const AAFClipGain&) const = default;
};

// "decibels" is written from `linear` and never read back.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFClipGain>& g) {
    f.required("linear", g.linear);
    if constexpr (!Fields::decoding) f.required("decibels", automationCoding::finiteOrNull(g.decibels()));
}

} // namespace morvane
