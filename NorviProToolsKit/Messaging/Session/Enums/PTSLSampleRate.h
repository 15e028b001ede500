#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// A sample rate, or none.
enum class PTSLSampleRate : std::uint8_t { sr44100, sr48000, sr88200, sr96000, sr176400, sr192000, none };

// The token for a rate in hertz; rates Pro Tools does not offer ask for 48 kHz.
constexpr PTSLSampleRate sampleRateToken(std::int64_t hertz) {
    switch (hertz) {
    case 44100:
        return PTSLSampleRate::sr44100;
    case 88200:
        return PTSLSampleRate::sr88200;
    case 96000:
        return PTSLSampleRate::sr96000;
    case 176400:
        return PTSLSampleRate::sr176400;
    case 192000:
        return PTSLSampleRate::sr192000;
    default:
        return PTSLSampleRate::sr48000;
    }
}

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLSampleRate> {
    using E = norvi::protools::PTSLSampleRate;
    static constexpr auto table = kadro::textTable<E>({
        {E::sr44100, "SR_44100"},
        {E::sr48000, "SR_48000"},
        {E::sr88200, "SR_88200"},
        {E::sr96000, "SR_96000"},
        {E::sr176400, "SR_176400"},
        {E::sr192000, "SR_192000"},
        {E::none, "SR_None"},
    });
};
