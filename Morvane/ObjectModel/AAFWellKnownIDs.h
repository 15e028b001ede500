#pragma once
#include "Morvane/ObjectModel/AUID.h"

// The class and data-definition identifiers the library compares against.
namespace morvane::AAFWellKnownIDs {

namespace detail {
consteval AUID id(std::string_view text) { return *AUID::fromHex(text); }
} // namespace detail

inline constexpr AUID compositionMob = detail::id("0d010101-0101-3500-060e-2b3402060101");
inline constexpr AUID masterMob = detail::id("0d010101-0101-3600-060e-2b3402060101");
inline constexpr AUID sourceMob = detail::id("0d010101-0101-3700-060e-2b3402060101");
inline constexpr AUID sequence = detail::id("0d010101-0101-0f00-060e-2b3402060101");
inline constexpr AUID sourceClip = detail::id("0d010101-0101-1100-060e-2b3402060101");
inline constexpr AUID timecode = detail::id("0d010101-0101-1400-060e-2b3402060101");

inline constexpr AUID dataDefSound = detail::id("01030202-0200-0000-060e-2b3404010101");
inline constexpr AUID dataDefPicture = detail::id("01030202-0100-0000-060e-2b3404010101");
inline constexpr AUID dataDefTimecode = detail::id("01030201-0100-0000-060e-2b3404010101");
inline constexpr AUID dataDefDescriptiveMetadata = detail::id("01030201-1000-0000-060e-2b3404010101");
inline constexpr AUID dataDefLegacySound = detail::id("78e1ebe1-6cef-11d2-807d-006008143e6f");
inline constexpr AUID dataDefLegacyPicture = detail::id("6f3c8ce1-6cef-11d2-807d-006008143e6f");
inline constexpr AUID dataDefLegacyTimecode = detail::id("7f275e81-77e5-11d2-807f-006008143e6f");
inline constexpr AUID dataDefLegacySoundAlt = detail::id("b0272b3a-e7d4-11d2-807c-006008143e6f");

constexpr bool isSound(const AUID& dataDef) {
    return dataDef == dataDefSound || dataDef == dataDefLegacySound || dataDef == dataDefLegacySoundAlt;
}

} // namespace morvane::AAFWellKnownIDs
