#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Export/ExportMP3EncodingOptions.h"

#include <optional>

namespace norvi::protools {

// Encoding options of a bounce; without MP3 options it is written as {}.
struct ExportAudioEncodingOptions {
    std::optional<ExportMP3EncodingOptions> encoding_options_mp3;
};

inline void encodeFields(kadro::KeyedEncoder& e, const ExportAudioEncodingOptions& o) {
    if (o.encoding_options_mp3) e("encoding_options_mp3", encodeObject(*o.encoding_options_mp3));
}

} // namespace norvi::protools
