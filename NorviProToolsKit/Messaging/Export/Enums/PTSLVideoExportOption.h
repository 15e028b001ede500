#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// How video is written with a bounce.
enum class PTSLVideoExportOption : std::uint8_t { sameAsSource, transcode, none };
template <>
inline constexpr std::array orderedTokens<PTSLVideoExportOption>{"VE_SameAsSource", "VE_Transcode",
                                                                 "VE_None"};

} // namespace norvi::protools
