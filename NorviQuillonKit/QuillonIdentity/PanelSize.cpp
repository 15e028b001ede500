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

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, PanelSize>& r) {
    f.required("width", r.width);
    f.required("height", r.height);
}
KADRO_RECORD_FIELDS(PanelSize);

} // namespace quillon
