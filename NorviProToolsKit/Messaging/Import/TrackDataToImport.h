#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <optional>
#include <string>

namespace norvi::protools {

// Which kinds of track data a session-data import brings along.
struct TrackDataToImport {
    std::optional<std::string> track_data_preset_path;
    bool clip_gain;
    bool clips_and_media;
    bool volume_automation;

    static constexpr std::tuple keys{
        BodyKey{"track_data_preset_path", &TrackDataToImport::track_data_preset_path},
        BodyKey{"clip_gain", &TrackDataToImport::clip_gain},
        BodyKey{"clips_and_media", &TrackDataToImport::clips_and_media},
        BodyKey{"volume_automation", &TrackDataToImport::volume_automation},
    };
};

} // namespace norvi::protools
