#pragma once
#include "NorviQuillonKit/QuillonIdentity/PanelDeclaration.h"
#include "NorviQuillonKit/QuillonIdentity/SelfCoded.h"

#include <optional>
#include <string>

namespace quillon {

// A snapshot of a panel declaration: identity, appearance and the declaring type's name.
struct PanelManifest {
    PanelIdentity identity;
    PanelAppearance appearance;
    std::string panelType;

    // Checks nothing.
    template <PanelDeclaration D> static PanelManifest of() {
        return {D::identity(), D::appearance(), std::string(D::panelType)};
    }

    // Why the type name cannot be recorded (an anonymous context), or none.
    std::optional<std::string> unresolvableTypeReason() const;

    kadro::Json toJson() const;
    // Applies no build rules.
    static PanelManifest fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelManifest&, const PanelManifest&) = default;
};

} // namespace quillon
