#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Paging/Pagination.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLNewTrackType.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLTrackFormat.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLTrackInsertionPoint.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLTrackTimebase.h"

#include <optional>
#include <string>

namespace norvi::protools {

// CreateNewTracks; the track type's token follows the host version.
struct BodyCreateNewTracks {
    BodyCreateNewTracks(std::int64_t number_of_tracks, std::string track_name, PTSLTrackFormat track_format,
                        PTSLNewTrackType track_type, PTSLTrackTimebase track_timebase,
                        PTSLTrackInsertionPoint insertion_point_position,
                        std::optional<std::string> insertion_point_track_name,
                        std::optional<PTSLVersion> hostVersion)
        : number_of_tracks(number_of_tracks), track_name(std::move(track_name)), track_format(track_format),
          track_type(track_type), track_timebase(track_timebase),
          insertion_point_position(insertion_point_position),
          insertion_point_track_name(std::move(insertion_point_track_name)), hostVersion(hostVersion) {}

    std::int64_t number_of_tracks;
    std::string track_name;
    PTSLTrackFormat track_format;
    PTSLNewTrackType track_type;
    PTSLTrackTimebase track_timebase;
    Pagination pagination_request{0, 0};
    PTSLTrackInsertionPoint insertion_point_position;
    std::optional<std::string> insertion_point_track_name;
    std::optional<PTSLVersion> hostVersion;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyCreateNewTracks& b) {
    e("number_of_tracks", b.number_of_tracks);
    e("track_name", b.track_name);
    e("track_format", b.track_format);
    e("track_type", std::string(token(b.track_type, b.hostVersion)));
    e("track_timebase", b.track_timebase);
    e("pagination_request", encodeObject(b.pagination_request));
    e("insertion_point_position", b.insertion_point_position);
    e.optional("insertion_point_track_name", b.insertion_point_track_name);
}

} // namespace norvi::protools
