/*
 * Lists the selectable MP3 bit rates and their message tokens.
 */
#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The constant bit rate of an MP3 bounce, in kbit/s.
enum class PTSLMP3BitRate : std::uint8_t {
    // The underlying value is a position, not the rate: kbps128 is 12, and a rate such as 320
    // would not fit in the 8-bit type.
    kbps16,
    kbps18,
    kbps20,
    kbps24,
    kbps32,
    kbps40,
    kbps48,
    kbps56,
    kbps64,
    kbps80,
    kbps96,
    kbps112,
    kbps128,
    kbps160,
    kbps192,
    kbps224,
    kbps256,
    kbps320
};
// Eighteen tokens for eighteen rates, in the same order; a rate inserted in one list alone would
// shift the pairing of those after it.
template <>
inline constexpr std::array orderedTokens<PTSLMP3BitRate>{
    "MP3EOCBRate_16kbps",  "MP3EOCBRate_18kbps",  "MP3EOCBRate_20kbps",  "MP3EOCBRate_24kbps",
    "MP3EOCBRate_32kbps",  "MP3EOCBRate_40kbps",  "MP3EOCBRate_48kbps",  "MP3EOCBRate_56kbps",
    "MP3EOCBRate_64kbps",  "MP3EOCBRate_80kbps",  "MP3EOCBRate_96kbps",  "MP3EOCBRate_112kbps",
    "MP3EOCBRate_128kbps", "MP3EOCBRate_160kbps", "MP3EOCBRate_192kbps", "MP3EOCBRate_224kbps",
    "MP3EOCBRate_256kbps", "MP3EOCBRate_320kbps"};

} // namespace norvi::protools
