#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The audio file type of a new session.
enum class PTSLSessionFileType : std::uint8_t { wave, aiff };
template <> inline constexpr std::array orderedTokens<PTSLSessionFileType>{"FT_WAVE", "FT_AIFF"};

} // namespace norvi::protools
