#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The compression of bounced audio.
enum class PTSLCompressionType : std::uint8_t { pcm, none };
template <> inline constexpr std::array orderedTokens<PTSLCompressionType>{"CT_PCM", "CT_None"};

} // namespace norvi::protools
