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
template <>
inline constexpr std::array orderedTokens<PTSLIOSettings>{
    "IO_None", "IO_Last", "IO_StereoMix", "IO_51FilmMix", "IO_51SMPTEMix", "IO_51DTSMix", "IO_UserDefined"};

} // namespace norvi::protools
