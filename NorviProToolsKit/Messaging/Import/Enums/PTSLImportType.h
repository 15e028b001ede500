#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// What an Import brings in: audio files or another session's data.
enum class PTSLImportType : std::uint8_t { audio, session };
template <> inline constexpr std::array orderedTokens<PTSLImportType>{"Audio", "Session"};

} // namespace norvi::protools
