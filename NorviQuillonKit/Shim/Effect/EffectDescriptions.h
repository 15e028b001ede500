#pragma once

#include "NorviQuillonKit/Shim/Effect/EffectVariant.h"
#include "NorviQuillonKit/Shim/Host/HostCollection.h"

namespace kadro::shim {

// The values the host receives for each effect.
namespace effect_values {
inline constexpr uint32_t kPanelRole = 0x50000000;
inline constexpr uint32_t kPropertyManufacturerID = 11;
inline constexpr uint32_t kPropertyProductID = 12;
inline constexpr uint32_t kPropertyNativePluginID = 13;
inline constexpr uint32_t kPropertyStemFormat = 20001;
inline constexpr int32_t kStemFormatStereo = 0x00010002;
inline constexpr uint32_t kEffectProperty1152 = 1152;
inline constexpr uint32_t kEffectProperty351 = 351;
inline constexpr uint32_t kResourceTypeTabIcon = 3;
inline constexpr const char* kTabIconFile = "Kadro2Panel_TabIcon.png";
inline constexpr int32_t kPanelSupported = 2;
inline constexpr uint32_t kProcEffectParameters = 0;
inline constexpr uint32_t kProcEffectGUI = 1;
inline constexpr uint32_t kProcTaskAgent = 6;
}  // namespace effect_values

// Publishes the insert effect, the panel effect when the host supports panels, and the names.
// No exception leaves it.
HostResult GetEffectDescriptions(HostCollection* collection);

// Describes one variant on the descriptor; a failing host call raises HostResultError.
HostResult DescribeEffect(HostEffectDescriptor* descriptor, const EffectVariant& variant);

}  // namespace kadro::shim
