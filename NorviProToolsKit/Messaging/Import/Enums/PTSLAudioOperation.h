#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// What happens to imported audio files.
enum class PTSLAudioOperation : std::uint8_t { add, copy, convert, default_ };
template <>
inline constexpr std::array orderedTokens<PTSLAudioOperation>{"AddAudio", "CopyAudio", "ConvertAudio",
                                                              "Default"};

} // namespace norvi::protools
