#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// Where bounced files are written.
enum class PTSLFileDestination : std::uint8_t { sessionFolder, directory, none };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLFileDestination> {
    using E = norvi::protools::PTSLFileDestination;
    static constexpr auto table = kadro::textTable<E>({
        {E::sessionFolder, "EM_FD_SessionFolder"},
        {E::directory, "EM_FD_Directory"},
        {E::none, "EM_FD_None"},
    });
};
