#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The file type of a bounce.
enum class PTSLExportFileType : std::uint8_t { wav, aiff, mp3, mov, mxfOPAtom, wavADM, m4a, none };
template <>
inline constexpr std::array orderedTokens<PTSLExportFileType>{
    "EM_WAV", "EM_AIFF", "EM_MP3", "EM_MOV", "EM_MXFOPAtom", "EM_WAVADM", "EMFType_M4A", "EM_None"};

} // namespace norvi::protools
