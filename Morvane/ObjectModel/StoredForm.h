#pragma once
#include <cstdint>

namespace morvane {

// Stored forms of a property record that change how its value is read.
namespace storedForm {
inline constexpr std::uint16_t weakReference = 0x02;
inline constexpr std::uint16_t strongReference = 0x22;
inline constexpr std::uint16_t strongReferenceVector = 0x32;
inline constexpr std::uint16_t strongReferenceSet = 0x3A;
} // namespace storedForm

} // namespace morvane
