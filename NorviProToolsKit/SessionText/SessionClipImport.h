#pragma once
#include "KadroShared/Core/Utils/SharedPath.h"
#include "KadroShared/Core/Utils/SharedText.h"

#include <cstdint>
#include <optional>

namespace norvi::protools {

// One clip of the open session's arrangement, its times in seconds. The clips of one file share its
// path, and those of one name their name.
struct SessionClipImport {
    kadro::SharedPath fileURL;      // the audio file the clip plays
    double startTime = 0;           // on the timeline
    std::optional<double> duration; // never below 0; absent when the text gives no length
    double sourceStart = 0;         // where the clip starts inside its file
    kadro::SharedText clipName;
    std::int64_t channel = 1; // the track channel whose rows list the clip, from 1

    bool operator==(const SessionClipImport&) const = default;
};

} // namespace norvi::protools
