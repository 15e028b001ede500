#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Export/ExportMP3EncodingOptions.h"

#include <optional>

namespace norvi::protools {

// Encoding options of a bounce; without MP3 options it is written as {}.
struct ExportAudioEncodingOptions {
    std::optional<ExportMP3EncodingOptions> encoding_options_mp3;

    static constexpr std::tuple keys{
        BodyKey{"encoding_options_mp3", &ExportAudioEncodingOptions::encoding_options_mp3}};
};

} // namespace norvi::protools
