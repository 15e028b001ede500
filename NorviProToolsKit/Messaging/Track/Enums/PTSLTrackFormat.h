#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The channel format of new tracks.
enum class PTSLTrackFormat : std::uint8_t { mono, stereo };
template <> inline constexpr std::array orderedTokens<PTSLTrackFormat>{"TF_Mono", "TF_Stereo"};

} // namespace norvi::protools
