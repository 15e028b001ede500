#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The file type of a bounce.
enum class PTSLExportFileType : std::uint8_t { wav, aiff, mp3, mov, mxfOPAtom, wavADM, m4a, none };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLExportFileType> {
    using E = norvi::protools::PTSLExportFileType;
    static constexpr auto table = kadro::textTable<E>({
        {E::wav, "EM_WAV"},
        {E::aiff, "EM_AIFF"},
        {E::mp3, "EM_MP3"},
        {E::mov, "EM_MOV"},
        {E::mxfOPAtom, "EM_MXFOPAtom"},
        {E::wavADM, "EM_WAVADM"},
        {E::m4a, "EMFType_M4A"},
        {E::none, "EM_None"},
    });
};
