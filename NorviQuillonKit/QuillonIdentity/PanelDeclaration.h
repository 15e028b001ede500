#pragma once
#include "NorviQuillonKit/QuillonIdentity/PanelAppearance.h"
#include "NorviQuillonKit/QuillonIdentity/PanelHelper.h"
#include "NorviQuillonKit/QuillonIdentity/PanelIdentity.h"

#include <concepts>
#include <string_view>

namespace quillon {

// A panel type declares itself through static members:
//
//   struct Kadro2Panel {
//       static constexpr std::string_view panelType = "Kadro2PanelUI.Kadro2Panel"; // module.type
//       static PanelIdentity identity();
//       static PanelAppearance appearance();
//       static PanelHelper helper();   // optional; without it the panel has no daemon
//   };
template <class D>
concept PanelDeclaration = requires {
    { D::identity() } -> std::convertible_to<PanelIdentity>;
    { D::appearance() } -> std::convertible_to<PanelAppearance>;
    { D::panelType } -> std::convertible_to<std::string_view>;
};

template <PanelDeclaration D> PanelHelper panelHelperOf() {
    if constexpr (requires {
                      { D::helper() } -> std::convertible_to<PanelHelper>;
                  })
        return D::helper();
    else
        return PanelHelper::none();
}

} // namespace quillon
