#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The audio file type of a new session.
enum class PTSLSessionFileType : std::uint8_t { wave, aiff };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLSessionFileType> {
    using E = norvi::protools::PTSLSessionFileType;
    static constexpr auto table = kadro::textTable<E>({
        {E::wave, "FT_WAVE"},
        {E::aiff, "FT_AIFF"},
    });
};
