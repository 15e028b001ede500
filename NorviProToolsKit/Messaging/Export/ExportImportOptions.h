/*
 * Describes the import that can follow a bounce, as a nested part of ExportLocationInfo. None of
 * its members is optional, so the group is omitted as a whole, by leaving import_options empty
 * there. Unlike AudioData, it carries no host version to pick media tokens by.
 */
#pragma once
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLTripleBool.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMediaDestination.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMediaLocation.h"

#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <cstdint>

namespace norvi::protools {

// How a bounced file is imported back; destination and location keep their raw tokens on every host.
struct ExportImportOptions {
    // Goes through the plain keys tuple and so comes out as the legacy token; a choice by version
    // would need an encodeFields like the one for AudioData.
    PTSLMediaDestination import_destination;
    PTSLMediaLocation import_location;
    std::int64_t gaps_between_clips;
    PTSLTripleBool import_audio_from_file;
    // Set this explicitly: {} gives on, the zero enumerator, which asks for the existing tracks to
    // be removed. The same holds for the two flags below.
    PTSLTripleBool remove_existing_video_tracks;
    PTSLTripleBool remove_existing_video_clips;
    PTSLTripleBool clear_destination_video_track_playlist;

    static constexpr std::tuple keys{
        BodyKey{"import_destination", &ExportImportOptions::import_destination},
        BodyKey{"import_location", &ExportImportOptions::import_location},
        BodyKey{"gaps_between_clips", &ExportImportOptions::gaps_between_clips},
        BodyKey{"import_audio_from_file", &ExportImportOptions::import_audio_from_file},
        BodyKey{"remove_existing_video_tracks", &ExportImportOptions::remove_existing_video_tracks},
        BodyKey{"remove_existing_video_clips", &ExportImportOptions::remove_existing_video_clips},
        BodyKey{"clear_destination_video_track_playlist",
                &ExportImportOptions::clear_destination_video_track_playlist},
    };
};

} // namespace norvi::protools
