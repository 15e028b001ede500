#pragma once
#include "NorviQuillonKit/QuillonIdentity/SelfCoded.h"

#include <array>
#include <cstdint>

namespace quillon {

// The host's edit mode at the time of a drop: a base in the low 16 bits, modifiers above.
struct PanelHostEditMode {
    enum class Base : std::uint16_t { unknown = 0, slip = 1, shuffle = 2, spot = 3, grid = 4 };
    static constexpr std::array<Base, 5> allBases = {Base::unknown, Base::slip, Base::shuffle, Base::spot,
                                                     Base::grid};
    enum class UnknownModifierPolicy { preserve, reject };

    Base base = Base::unknown;
    bool isOverride = false;
    bool isRelative = false;
    bool snapsToGrid = false;
    // Modifier bits this kit does not name; bits 0 to 2 are always clear.
    std::uint16_t unknownModifierBits = 0;

    PanelHostEditMode(Base base, bool isOverride, bool isRelative, bool snapsToGrid)
        : base(base), isOverride(isOverride), isRelative(isRelative), snapsToGrid(snapsToGrid) {}
    // Throws QuillonError for a base above 4, or for unknown modifiers under `reject`.
    PanelHostEditMode(std::uint32_t rawValue, UnknownModifierPolicy unknownModifiers);

    std::uint32_t rawValue() const;
    bool hasSameBase(const PanelHostEditMode& other) const { return base == other.base; }

    // The raw value as one number; decoding keeps unknown modifiers.
    kadro::Json toJson() const { return rawValue(); }
    static PanelHostEditMode fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelHostEditMode&, const PanelHostEditMode&) = default;
};

} // namespace quillon
