#pragma once
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLMP3BitRate.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLMP3Quality.h"

#include "KadroShared/Core/Coding/Coding.h"

namespace norvi::protools {

// Bit rate and quality of an MP3 bounce.
struct ExportMP3EncodingOptions {
    PTSLMP3BitRate bit_rate;
    PTSLMP3Quality quality;
};

inline void encodeFields(kadro::KeyedEncoder& e, const ExportMP3EncodingOptions& o) {
    e("bit_rate", o.bit_rate);
    e("quality", o.quality);
}

} // namespace norvi::protools
