#pragma once
// The four fields of a start timecode text ("01:00:00:00"), shared by the timecode readout and the
// marker timecode: split at every colon, each piece a signed 64-bit decimal or missing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

struct TimecodeFields {
    TimecodeFields() = delete;

    // One entry per piece; none for an empty piece or one that is not an integer of 64 bits.
    static std::vector<std::optional<std::int64_t>> parse(std::string_view text);
    // hours × 3600 + minutes × 60 + seconds; none when it leaves the 64-bit range.
    static std::optional<std::int64_t> wholeSeconds(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);
    // The four numbers with "%02d", joined by colons.
    static std::string text(std::int64_t hours, std::int64_t minutes, std::int64_t seconds, std::int64_t frames);
    // Whether a double converts to a 64-bit integer.
    static bool fitsInteger(double value);
    static inline const std::string zero = "00:00:00:00";
};

} // namespace kadro
