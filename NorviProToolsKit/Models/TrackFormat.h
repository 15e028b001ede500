#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace norvi::protools {

// The channel format of a track; the raw value is stored and encoded.
enum class TrackFormat : std::uint8_t { unknown, mono, stereo, other };

// Display text ("Mono", "Surround", ...).
std::string_view label(TrackFormat format);
// A format from a PTSL format text; any other "TF_"/"TFormat_" text is `other`, anything else `unknown`.
TrackFormat trackFormatFromString(std::string_view text);
// The channel count of a PTSL format text ("TF_5_1" and "TFormat_5_1": 6); none for a text that names no
// width of one to eight channels.
std::optional<std::int64_t> trackChannelsFromString(std::string_view text);
// The "TF_" text of a format's wire number (7: "TF_5_1"); none for a number of a format not listed here.
std::optional<std::string_view> trackFormatTextOfNumber(std::int64_t number);
// The format of a stored raw value; none past the last format.
std::optional<TrackFormat> trackFormatFromRaw(std::int64_t raw);

} // namespace norvi::protools
