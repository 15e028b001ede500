#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The encoder quality of an MP3 bounce.
enum class PTSLMP3Quality : std::uint8_t { low, highest };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLMP3Quality> {
    using E = norvi::protools::PTSLMP3Quality;
    static constexpr auto table = kadro::textTable<E>({
        {E::low, "MP3EOQuality_Low"},
        {E::highest, "MP3EOQuality_Highest"},
    });
};
