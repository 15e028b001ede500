/*
 * Pairs an MP3 bit rate with an encoder quality, both sent as tokens.
 */
#pragma once
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLMP3BitRate.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLMP3Quality.h"

#include "NorviProToolsKit/Messaging/BodyEncoding.h"

namespace norvi::protools {

// Bit rate and quality of an MP3 bounce.
struct ExportMP3EncodingOptions {
    // Takes an enumerator, not a number: kbps192 is written as MP3EOCBRate_192kbps.
    PTSLMP3BitRate bit_rate;
    PTSLMP3Quality quality;

    static constexpr std::tuple keys{BodyKey{"bit_rate", &ExportMP3EncodingOptions::bit_rate},
                                     BodyKey{"quality", &ExportMP3EncodingOptions::quality}};
};

} // namespace norvi::protools
