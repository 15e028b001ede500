#pragma once
#include "NorviProToolsKit/Envelope/PTSLVersion.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLTimelineLocationType.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <string>

namespace norvi::protools {

// SetTimelineSelection; an older host gets the pre- and post-roll keys in place of "location_type".
struct BodySetTimelineSelection {
    // The play-start marker at the in time, no unit.
    BodySetTimelineSelection(std::string in_time, std::string out_time,
                             std::optional<PTSLVersion> hostVersion)
        : play_start_marker_time(in_time), in_time(std::move(in_time)), out_time(std::move(out_time)),
          hostVersion(hostVersion) {}
    BodySetTimelineSelection(std::string in_time, std::string out_time, std::string marker,
                             std::optional<PTSLTimelineLocationType> locationType,
                             std::optional<PTSLVersion> hostVersion)
        : play_start_marker_time(std::move(marker)), in_time(std::move(in_time)),
          out_time(std::move(out_time)), location_type(locationType), hostVersion(hostVersion) {}

    std::string play_start_marker_time;
    std::string in_time;
    std::string out_time;
    std::optional<PTSLTimelineLocationType> location_type;
    std::optional<PTSLVersion> hostVersion;
};

void encodeFields(kadro::KeyedEncoder& e, const BodySetTimelineSelection& b);

} // namespace norvi::protools
