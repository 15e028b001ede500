#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace norvi::rename {

// How much one recognition computes; levels compare by raw value.
enum class ProcessingLevel : std::int32_t { classify = 0, clean = 1, rename = 2 };

inline constexpr std::array<ProcessingLevel, 3> allProcessingLevels{
    ProcessingLevel::classify, ProcessingLevel::clean, ProcessingLevel::rename};

// Nothing for an integer outside 0...2.
inline std::optional<ProcessingLevel> processingLevel(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue > 2) return std::nullopt;
    return static_cast<ProcessingLevel>(rawValue);
}

inline constexpr std::int32_t rawValue(ProcessingLevel level) { return static_cast<std::int32_t>(level); }

} // namespace norvi::rename
