/*
 * Collects the format choices for a bounced file and the keys they are written under. The first
 * five fields are plain values and are part of every message, while the last two are optional and
 * are left out when empty. The enum fields travel as tokens, the custom rate as a number.
 */
#pragma once
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLCompressionType.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLDeliveryFormat.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLExportFormat.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLTripleBool.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLBitDepth.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLSampleRate.h"

#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <cstdint>
#include <optional>

namespace norvi::protools {

// The audio format of a bounced file.
struct ExportAudioInfo {
    PTSLExportFormat export_format;
    PTSLBitDepth bit_depth;
    PTSLSampleRate sample_rate;
    // Setting unset still writes the key, with TB_None as its value.
    PTSLTripleBool pad_to_frame_boundary;
    PTSLDeliveryFormat delivery_format;
    // Empty leaves the key out, which differs from none, written as CT_None.
    std::optional<PTSLCompressionType> compression_type;
    // Separate from the sample_rate token, which is written whether or not this holds a value.
    std::optional<std::int64_t> sample_rate_custom;

    static constexpr std::tuple keys{
        BodyKey{"export_format", &ExportAudioInfo::export_format},
        BodyKey{"bit_depth", &ExportAudioInfo::bit_depth},
        BodyKey{"sample_rate", &ExportAudioInfo::sample_rate},
        BodyKey{"pad_to_frame_boundary", &ExportAudioInfo::pad_to_frame_boundary},
        BodyKey{"delivery_format", &ExportAudioInfo::delivery_format},
        BodyKey{"compression_type", &ExportAudioInfo::compression_type},
        BodyKey{"sample_rate_custom", &ExportAudioInfo::sample_rate_custom},
    };
};

} // namespace norvi::protools
