#pragma once
// The parameter-value classes that the automation reader tells apart, beside the library's
// well-known identifiers.
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"

namespace morvane::AAFWellKnownIDs {

inline constexpr AUID constantValue = AUID::known("0d010101-0101-3d00-060e-2b3402060101");
inline constexpr AUID varyingValue = AUID::known("0d010101-0101-3e00-060e-2b3402060101");

} // namespace morvane::AAFWellKnownIDs
