#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace quillon {

struct PanelAppearanceDraft;

// A width and a height in points.
struct PanelSize {
    double width = 0;
    double height = 0;

    PanelSize() = default;
    PanelSize(double width, double height) : width(width), height(height) {}

    // Starts an appearance: this size is the default, the arguments the minimum.
    PanelAppearanceDraft minimum(double width, double height) const;
    bool isPositiveAndFinite() const;
    // "PanelSize(width: 342, height: 765)"
    std::string description() const;

    friend bool operator==(const PanelSize&, const PanelSize&) = default;
};

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, PanelSize>& r);

} // namespace quillon
