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
// The format of a stored raw value; none past the last format.
std::optional<TrackFormat> trackFormatFromRaw(std::int64_t raw);

} // namespace norvi::protools
