#pragma once
#include "NorviQuillonKit/QuillonIdentity/PanelSize.h"

#include <string>

namespace quillon {

// The panel window's sizes and tab icon. Built unexamined; `validatedForBuild` applies the rules.
struct PanelAppearance {
    PanelSize defaultSize;
    PanelSize minimumSize;
    std::string tabIcon;

    // Throws QuillonIdentityError for the first broken appearance rule.
    void validatedForBuild() const;

    friend bool operator==(const PanelAppearance&, const PanelAppearance&) = default;
};

// The middle step of `PanelSize(w, h).minimum(w, h).tabIcon(name)`.
struct PanelAppearanceDraft {
    PanelSize defaultSize;
    PanelSize minimumSize;

    PanelAppearance tabIcon(std::string name) const { return {defaultSize, minimumSize, std::move(name)}; }
};

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, PanelAppearance>& r);

} // namespace quillon
