#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// A yes/no flag that may be left unset.
enum class PTSLTripleBool : std::uint8_t { on, off, unset };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLTripleBool> {
    using E = norvi::protools::PTSLTripleBool;
    static constexpr auto table = kadro::textTable<E>({
        {E::on, "TB_True"},
        {E::off, "TB_False"},
        {E::unset, "TB_None"},
    });
};
