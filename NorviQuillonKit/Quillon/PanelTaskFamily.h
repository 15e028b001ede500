#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon {

// The host's drop-task families; the value is the host's task type code (four characters, big-endian).
enum class PanelTaskFamily : std::uint32_t {
    dropToTrack = 0x41586454,    // 'AXdT'
    dropToTimeline = 0x4158644C, // 'AXdL'
    dropToHost = 0x41586448,     // 'AXdH'
    dropToFile = 0x41586446,     // 'AXdF'
};

inline constexpr std::array<PanelTaskFamily, 4> allPanelTaskFamilies = {
    PanelTaskFamily::dropToTrack, PanelTaskFamily::dropToTimeline, PanelTaskFamily::dropToHost,
    PanelTaskFamily::dropToFile};

std::optional<PanelTaskFamily> panelTaskFamily(std::uint32_t rawValue);
// The case name, as messages write it: "dropToTrack".
std::string_view caseName(PanelTaskFamily family);

} // namespace quillon
