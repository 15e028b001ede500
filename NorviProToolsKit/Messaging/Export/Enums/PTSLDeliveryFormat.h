#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// One file for the whole mix, or one per mix source.
enum class PTSLDeliveryFormat : std::uint8_t { singleFile, filePerMixSource, none };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLDeliveryFormat> {
    using E = norvi::protools::PTSLDeliveryFormat;
    static constexpr auto table = kadro::textTable<E>({
        {E::singleFile, "EM_DF_SingleFile"},
        {E::filePerMixSource, "EM_DF_FilePerMixSource"},
        {E::none, "EM_DF_None"},
    });
};
