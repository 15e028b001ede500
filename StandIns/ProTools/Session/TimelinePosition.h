#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace standin {

// Timeline positions as the host writes and reads them: a sample count, or non-drop time code at the
// session's frame rate counted from sample 0.
class TimelinePosition {
public:
    enum class Unit { samples, timeCode };

    // "TLType_Samples" / "Samples" and "TLType_TimeCode" / "TimeCode"; none for the units the stand-in
    // does not count in.
    static std::optional<Unit> unitNamed(const std::string& token);
    // The same, refusing the other units.
    static Unit requireUnit(const std::string& token);
    // Refuses text that is not a position in the unit, or one past 64 bits.
    static std::int64_t parse(const std::string& text, Unit unit, std::int64_t sampleRate,
                              std::int64_t frameRate);
    static std::string format(std::int64_t samples, Unit unit, std::int64_t sampleRate,
                              std::int64_t frameRate);
};

} // namespace standin
