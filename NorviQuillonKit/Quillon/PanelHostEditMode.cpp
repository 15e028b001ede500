/*
 * Converts the host edit mode between one 32-bit number and separate fields. The constructor
 * splits the number and checks both halves before it sets a field, and rawValue() joins the parts
 * again, so a number decoded with its unknown modifiers comes back unchanged.
 */
#include "NorviQuillonKit/Quillon/PanelHostEditMode.h"

#include "NorviQuillonKit/Quillon/QuillonError.h"

namespace quillon {

namespace {
constexpr std::uint32_t overrideBit = 1u << 16, relativeBit = 1u << 17, gridBit = 1u << 18;
constexpr std::uint16_t namedModifiers = 0x7;
} // namespace

PanelHostEditMode::PanelHostEditMode(std::uint32_t rawValue, UnknownModifierPolicy unknownModifiers) {
    const auto baseValue = static_cast<std::uint16_t>(rawValue & 0xFFFF);
    if (baseValue > static_cast<std::uint16_t>(Base::grid)) throw QuillonError::unsupportedBase(baseValue);
    // The three named flags are masked out of the upper half. For 0x00090004 that half is 0x9: bit
    // 0 is the override flag, 0x8 remains as unknown, and the base is 4.
    const auto unknown = static_cast<std::uint16_t>((rawValue >> 16) & ~namedModifiers & 0xFFFF);
    if (unknownModifiers == UnknownModifierPolicy::reject && unknown != 0)
        throw QuillonError::unknownModifierBits(unknown);
    base = static_cast<Base>(baseValue);
    isOverride = rawValue & overrideBit;
    isRelative = rawValue & relativeBit;
    snapsToGrid = rawValue & gridBit;
    unknownModifierBits = unknown;
}

// The field is public, so the mask is applied again here: a named bit stored in
// unknownModifierBits cannot switch on a flag.
std::uint32_t PanelHostEditMode::rawValue() const {
    return static_cast<std::uint32_t>(base) | (isOverride ? overrideBit : 0) |
           (isRelative ? relativeBit : 0) | (snapsToGrid ? gridBit : 0) |
           (static_cast<std::uint32_t>(unknownModifierBits & ~namedModifiers) << 16);
}

} // namespace quillon

namespace quillon {

PanelHostEditMode PanelHostEditMode::fromJson(const kadro::Json& json, const std::string& path) {
    return {kadro::decode<std::uint32_t>(json, path), UnknownModifierPolicy::preserve};
}

} // namespace quillon
