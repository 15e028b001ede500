#pragma once
#include <array>
#include <optional>

namespace morvane {

// The stages of a file check, reported in this order.
enum class AAFCheckMilestone {
    readingContainer = 0,
    extractingSessionInfo = 1,
    runningChecks = 2,
    assemblingReport = 3
};

inline constexpr std::array<AAFCheckMilestone, 4> allCheckMilestones{
    AAFCheckMilestone::readingContainer, AAFCheckMilestone::extractingSessionInfo,
    AAFCheckMilestone::runningChecks, AAFCheckMilestone::assemblingReport};

// Nothing outside 0...3.
constexpr std::optional<AAFCheckMilestone> checkMilestone(int rawValue) {
    if (rawValue < 0 || rawValue > 3) return std::nullopt;
    return static_cast<AAFCheckMilestone>(rawValue);
}

} // namespace morvane
