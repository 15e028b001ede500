#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <string>

namespace norvi::protools {

// Which kinds of track data a session-data import brings along.
struct TrackDataToImport {
    std::optional<std::string> track_data_preset_path;
    bool clip_gain;
    bool clips_and_media;
    bool volume_automation;
};

inline void encodeFields(kadro::KeyedEncoder& e, const TrackDataToImport& t) {
    e.optional("track_data_preset_path", t.track_data_preset_path);
    e("clip_gain", t.clip_gain);
    e("clips_and_media", t.clips_and_media);
    e("volume_automation", t.volume_automation);
}

} // namespace norvi::protools
