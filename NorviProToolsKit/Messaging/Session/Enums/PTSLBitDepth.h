#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// A sample bit depth, or none.
enum class PTSLBitDepth : std::uint8_t { bit16, bit24, bit32Float, none };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLBitDepth> {
    using E = norvi::protools::PTSLBitDepth;
    static constexpr auto table = kadro::textTable<E>({
        {E::bit16, "Bit16"},
        {E::bit24, "Bit24"},
        {E::bit32Float, "Bit32Float"},
        {E::none, "Bit_None"},
    });
};
