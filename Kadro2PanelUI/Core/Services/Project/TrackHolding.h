#pragma once
// The panel's rebuild of a shared track with new contents.
#include "KadroShared/Models/Project/PlacedClip.h"
#include "KadroShared/Models/Project/Track.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kadro {

// A copy of `track` whose clips are `clips` and whose channel count is `channelCount` when one is given.
Track holding(const Track& track, std::vector<PlacedClip> clips, std::optional<std::int64_t> channelCount);

} // namespace kadro
