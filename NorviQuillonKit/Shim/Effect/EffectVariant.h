#pragma once

#include <cstdint>

namespace kadro::shim {

constexpr uint32_t fourCharCode(const char (&code)[5]) {
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
           (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

// One published effect: its IDs, its names (longest first) and whether it is the panel.
struct EffectVariant {
    uint32_t productID;
    uint32_t nativePluginID;
    const char* const* names;
    int32_t nameCount;
    bool isPanel;
    const char* effectID;
};

// The plug-in's bundle identifier (its Info.plist's and the panel identity's): the product's prefix and
// ".aax.kadro2panel"; the effect IDs append ".insert" and ".panel".
inline constexpr const char* kPluginBundleIdentifier = "com.kadro.Kadro2.aax.kadro2panel";

extern const EffectVariant cVariantInsert;
extern const EffectVariant cVariantPanel;

}  // namespace kadro::shim
