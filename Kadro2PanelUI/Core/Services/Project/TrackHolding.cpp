#include "Kadro2PanelUI/Core/Services/Project/TrackHolding.h"

#include <utility>

namespace kadro {

Track holding(const Track& track, std::vector<PlacedClip> clips, std::optional<std::int64_t> channelCount) {
    Track out = track;
    out.clips = std::move(clips);
    if (channelCount) out.channelCount = *channelCount;
    return out;
}

} // namespace kadro
