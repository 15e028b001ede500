#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// A sample rate, or none.
enum class PTSLSampleRate : std::uint8_t { sr44100, sr48000, sr88200, sr96000, sr176400, sr192000, none };
template <>
inline constexpr std::array orderedTokens<PTSLSampleRate>{"SR_44100",  "SR_48000",  "SR_88200", "SR_96000",
                                                          "SR_176400", "SR_192000", "SR_None"};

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
