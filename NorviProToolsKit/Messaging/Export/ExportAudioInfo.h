#pragma once
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLCompressionType.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLDeliveryFormat.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLExportFormat.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLTripleBool.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLBitDepth.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLSampleRate.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <optional>

namespace norvi::protools {

// The audio format of a bounced file.
struct ExportAudioInfo {
    PTSLExportFormat export_format;
    PTSLBitDepth bit_depth;
    PTSLSampleRate sample_rate;
    PTSLTripleBool pad_to_frame_boundary;
    PTSLDeliveryFormat delivery_format;
    std::optional<PTSLCompressionType> compression_type;
    std::optional<std::int64_t> sample_rate_custom;
};

inline void encodeFields(kadro::KeyedEncoder& e, const ExportAudioInfo& a) {
    e("export_format", a.export_format);
    e("bit_depth", a.bit_depth);
    e("sample_rate", a.sample_rate);
    e("pad_to_frame_boundary", a.pad_to_frame_boundary);
    e("delivery_format", a.delivery_format);
    e.optional("compression_type", a.compression_type);
    e.optional("sample_rate_custom", a.sample_rate_custom);
}

} // namespace norvi::protools
