#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The channel format of new tracks.
enum class PTSLTrackFormat : std::uint8_t { mono, stereo };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLTrackFormat> {
    using E = norvi::protools::PTSLTrackFormat;
    static constexpr auto table = kadro::textTable<E>({
        {E::mono, "TF_Mono"},
        {E::stereo, "TF_Stereo"},
    });
};
