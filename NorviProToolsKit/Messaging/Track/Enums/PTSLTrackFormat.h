#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>
#include <optional>

namespace norvi::protools {

// The channel format of new tracks: mono, stereo and the surround widths, each its channel count's
// default layout.
enum class PTSLTrackFormat : std::uint8_t { mono, stereo, lcr, quad, fiveZero, fiveOne, sixOne, sevenOne };
template <>
inline constexpr std::array orderedTokens<PTSLTrackFormat>{"TF_Mono", "TF_Stereo", "TF_LCR", "TF_Quad",
                                                           "TF_5_0",  "TF_5_1",    "TF_6_1", "TF_7_1"};

// The format of a new track of `channels` channels; none for a count no format has (0, 9 and more).
inline std::optional<PTSLTrackFormat> trackFormatFor(std::int64_t channels) {
    if (channels < 1 || channels > 8) return std::nullopt;
    return static_cast<PTSLTrackFormat>(channels - 1);
}

} // namespace norvi::protools
