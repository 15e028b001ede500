#pragma once
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLTripleBool.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMediaDestination.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMediaLocation.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>

namespace norvi::protools {

// How a bounced file is imported back; destination and location keep their raw tokens on every host.
struct ExportImportOptions {
    PTSLMediaDestination import_destination;
    PTSLMediaLocation import_location;
    std::int64_t gaps_between_clips;
    PTSLTripleBool import_audio_from_file;
    PTSLTripleBool remove_existing_video_tracks;
    PTSLTripleBool remove_existing_video_clips;
    PTSLTripleBool clear_destination_video_track_playlist;
};

inline void encodeFields(kadro::KeyedEncoder& e, const ExportImportOptions& o) {
    e("import_destination", o.import_destination);
    e("import_location", o.import_location);
    e("gaps_between_clips", o.gaps_between_clips);
    e("import_audio_from_file", o.import_audio_from_file);
    e("remove_existing_video_tracks", o.remove_existing_video_tracks);
    e("remove_existing_video_clips", o.remove_existing_video_clips);
    e("clear_destination_video_track_playlist", o.clear_destination_video_track_playlist);
}

} // namespace norvi::protools
