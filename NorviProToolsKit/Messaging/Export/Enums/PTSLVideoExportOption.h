#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// How video is written with a bounce.
enum class PTSLVideoExportOption : std::uint8_t { sameAsSource, transcode, none };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLVideoExportOption> {
    using E = norvi::protools::PTSLVideoExportOption;
    static constexpr auto table = kadro::textTable<E>({
        {E::sameAsSource, "VE_SameAsSource"},
        {E::transcode, "VE_Transcode"},
        {E::none, "VE_None"},
    });
};
