#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The input/output setup a new session starts with.
enum class PTSLIOSettings : std::uint8_t {
    none,
    last,
    stereoMix,
    filmMix51,
    smpteMix51,
    dtsMix51,
    userDefined
};

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLIOSettings> {
    using E = norvi::protools::PTSLIOSettings;
    static constexpr auto table = kadro::textTable<E>({
        {E::none, "IO_None"},
        {E::last, "IO_Last"},
        {E::stereoMix, "IO_StereoMix"},
        {E::filmMix51, "IO_51FilmMix"},
        {E::smpteMix51, "IO_51SMPTEMix"},
        {E::dtsMix51, "IO_51DTSMix"},
        {E::userDefined, "IO_UserDefined"},
    });
};
