#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// How named tracks combine with the current track selection.
enum class PTSLSelectionMode : std::uint8_t { replace, add, subtract };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLSelectionMode> {
    using E = norvi::protools::PTSLSelectionMode;
    static constexpr auto table = kadro::textTable<E>({
        {E::replace, "SM_Replace"},
        {E::add, "SM_Add"},
        {E::subtract, "SM_Subtract"},
    });
};
