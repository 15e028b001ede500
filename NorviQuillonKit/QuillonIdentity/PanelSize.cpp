#include "NorviQuillonKit/QuillonIdentity/PanelSize.h"

#include "NorviQuillonKit/QuillonIdentity/PanelAppearance.h"

#include <cmath>
#include <fmt/format.h>

namespace quillon {

PanelAppearanceDraft PanelSize::minimum(double w, double h) const {
    return {*this, PanelSize(w, h)};
}

bool PanelSize::isPositiveAndFinite() const {
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

std::string PanelSize::description() const {
    return fmt::format("PanelSize(width: {}, height: {})", width, height);
}

void encodeFields(kadro::KeyedEncoder& e, const PanelSize& s) {
    e("width", s.width);
    e("height", s.height);
}

void decodeFields(const kadro::KeyedDecoder& d, PanelSize& s) {
    s.width = d.required<double>("width");
    s.height = d.required<double>("height");
}

} // namespace quillon
