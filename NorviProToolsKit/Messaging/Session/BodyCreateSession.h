#pragma once
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLBitDepth.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLIOSettings.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLSampleRate.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLSessionFileType.h"

#include "NorviProToolsKit/Messaging/BodyEncoding.h"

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

    static constexpr std::tuple keys{
        BodyKey{"session_name", &BodyCreateSession::session_name},
        BodyKey{"session_location", &BodyCreateSession::session_location},
        BodyKey{"file_type", &BodyCreateSession::file_type},
        BodyKey{"sample_rate", &BodyCreateSession::sample_rate},
        BodyKey{"bit_depth", &BodyCreateSession::bit_depth},
        BodyKey{"input_output_settings", &BodyCreateSession::input_output_settings},
        BodyKey{"is_interleaved", &BodyCreateSession::is_interleaved},
        BodyKey{"is_cloud_project", &BodyCreateSession::is_cloud_project},
        BodyKey{"create_from_template", &BodyCreateSession::create_from_template},
        BodyKey{"template_group", &BodyCreateSession::template_group},
        BodyKey{"template_name", &BodyCreateSession::template_name},
    };
};

} // namespace norvi::protools
