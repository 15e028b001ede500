/*
 * Compile-time identifiers that tell classes and data definitions apart.
 * AAFSessionEngine::dataDefKind matches a segment's data definition against the sound, picture and
 * timecode ones to choose its track kind.
 */
#pragma once
#include "Morvane/ObjectModel/AUID.h"

// The class and data-definition identifiers the library compares against.
namespace morvane::AAFWellKnownIDs {

// The text is in GUID field order, but the first three fields are stored byte-reversed: this one
// is stored as 01 01 01 0d 01 01 00 35, then 06 0e onwards unchanged.
inline constexpr AUID compositionMob = AUID::known("0d010101-0101-3500-060e-2b3402060101");
inline constexpr AUID masterMob = AUID::known("0d010101-0101-3600-060e-2b3402060101");
inline constexpr AUID sourceMob = AUID::known("0d010101-0101-3700-060e-2b3402060101");
inline constexpr AUID sequence = AUID::known("0d010101-0101-0f00-060e-2b3402060101");
inline constexpr AUID sourceClip = AUID::known("0d010101-0101-1100-060e-2b3402060101");
inline constexpr AUID timecode = AUID::known("0d010101-0101-1400-060e-2b3402060101");

inline constexpr AUID dataDefSound = AUID::known("01030202-0200-0000-060e-2b3404010101");
inline constexpr AUID dataDefPicture = AUID::known("01030202-0100-0000-060e-2b3404010101");
inline constexpr AUID dataDefTimecode = AUID::known("01030201-0100-0000-060e-2b3404010101");
inline constexpr AUID dataDefDescriptiveMetadata = AUID::known("01030201-1000-0000-060e-2b3404010101");
inline constexpr AUID dataDefLegacySound = AUID::known("78e1ebe1-6cef-11d2-807d-006008143e6f");
inline constexpr AUID dataDefLegacyPicture = AUID::known("6f3c8ce1-6cef-11d2-807d-006008143e6f");
inline constexpr AUID dataDefLegacyTimecode = AUID::known("7f275e81-77e5-11d2-807f-006008143e6f");
inline constexpr AUID dataDefLegacySoundAlt = AUID::known("b0272b3a-e7d4-11d2-807c-006008143e6f");

// Comparing with dataDefSound alone would miss segments that carry either legacy sound identifier.
constexpr bool isSound(const AUID& dataDef) {
    return dataDef == dataDefSound || dataDef == dataDefLegacySound || dataDef == dataDefLegacySoundAlt;
}

} // namespace morvane::AAFWellKnownIDs
