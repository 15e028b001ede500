/*
 * Converts the host's 32-bit edit mode to and from its parts, with the base in the low 16 bits and
 * the modifiers in the high 16. The decoder fills mode only after its checks pass, so a refusal
 * leaves it as it was.
 */
#include "NorviQuillonKit/Shim/Tasks/HostEditMode.h"

#include <cstdio>

namespace kadro::shim::QuillonTask {

namespace {
constexpr uint16_t kHighestBase = 4;
constexpr uint16_t kUnknownModifierMask = 0xFFF8;
}  // namespace

uint32_t HostEditMode::RawValue() const {
    return uint32_t(base) | uint32_t(isOverride) << 16 | uint32_t(isRelative) << 17 | uint32_t(snapsToGrid) << 18 |
           uint32_t(unknownModifierBits) << 16;
}

bool DecodeHostEditMode(uint32_t raw, UnknownModifierPolicy policy, HostEditMode& mode, std::string& message) {
    const auto base = static_cast<uint16_t>(raw & 0xFFFF);
    const auto modifiers = static_cast<uint16_t>(raw >> 16);
    if (base > kHighestBase) {
        // Four hex digits at most and the NUL fit in 8 characters.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", unsigned(base));
        message = std::string("host_edit_mode names base 0x") + hex + ", which this build does not implement";
        return false;
    }
    if (policy == UnknownModifierPolicy::reject && (modifiers & kUnknownModifierMask)) {
        message = "host_edit_mode carries modifier bits this build does not implement";
        return false;
    }
    // With preserve, 0x00090001 gives base 1, isOverride and unknown bits 0x0008, and RawValue
    // rebuilds the same number; reject refuses it.
    mode = HostEditMode{base, bool(modifiers & 1), bool(modifiers & 2), bool(modifiers & 4),
                        policy == UnknownModifierPolicy::preserve ? uint16_t(modifiers & kUnknownModifierMask)
                                                                  : uint16_t(0)};
    return true;
}

}  // namespace kadro::shim::QuillonTask
