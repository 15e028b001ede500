#pragma once
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLBitDepth.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLIOSettings.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLSampleRate.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLSessionFileType.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace norvi::protools {

// CreateSession; every field always written, the same for every host.
struct BodyCreateSession {
    std::string session_name;
    std::string session_location;
    PTSLSessionFileType file_type;
    PTSLSampleRate sample_rate;
    PTSLBitDepth bit_depth;
    PTSLIOSettings input_output_settings;
    bool is_interleaved;
    bool is_cloud_project;
    bool create_from_template;
    std::string template_group;
    std::string template_name;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyCreateSession& b) {
    e("session_name", b.session_name);
    e("session_location", b.session_location);
    e("file_type", b.file_type);
    e("sample_rate", b.sample_rate);
    e("bit_depth", b.bit_depth);
    e("input_output_settings", b.input_output_settings);
    e("is_interleaved", b.is_interleaved);
    e("is_cloud_project", b.is_cloud_project);
    e("create_from_template", b.create_from_template);
    e("template_group", b.template_group);
    e("template_name", b.template_name);
}

} // namespace norvi::protools
