#pragma once
// The four-field start-timecode editor's text rules: "HH:MM:SS:FF" split, clamped and joined.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class TimecodeEntry {
public:
    // Highest value of hours, minutes, seconds and frames (the frame bound ignores the frame rate).
    static constexpr std::array<std::int64_t, 4> highest{23, 59, 59, 29};

    // The trimmed text read as an integer (unreadable: 0), within 0 and the position's highest value.
    // `position` is 0 to 3.
    static std::int64_t clamped(std::string_view text, int position);
    // Four clamped fields; 0, 0, 0, 0 unless the text has exactly four colon-separated pieces.
    static std::array<std::int64_t, 4> parts(std::string_view text);
    // "%02d" of each field joined with ":", neither checked nor clamped.
    static std::string string(const std::vector<std::int64_t>& fields);
};

} // namespace kadro
