#pragma once
// Where the clips that play one recording lie: per source (its media file, else its source mob, and the
// channel it carries), how many placements sit on tracks of each category. Material an editor
// dropped on the wrong track is often cut elsewhere on tracks of its own kind.
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/Track.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kadro {

class SourceUses {
public:
    using ClipTable = std::unordered_map<EntityID<Clip>, Clip>;

    // Counts the placements on audio tracks.
    SourceUses(const std::vector<Track>& tracks, const ClipTable& clips);

    // Whether at least two of the other clips that play the clip's source lie on tracks of `category`,
    // and more than on tracks of `onTrack`, the one it lies on; false for a clip without a source.
    bool liesMostlyOn(const EntityID<Clip>& clip, ClipCategory category, ClipCategory onTrack) const;
    // Whether more of those other clips lie on tracks of `onTrack` than on tracks of `claimed`: the
    // editor cut the recording on tracks of the clip's own track's kind.
    bool liesMostlyWithItsTrack(const EntityID<Clip>& clip, ClipCategory onTrack, ClipCategory claimed) const;
    // The speech, music or effects category other than `onTrack` the recording lies mostly on
    // (liesMostlyOn), the one holding the most of those other clips; none where no category does.
    std::optional<ClipCategory> liesMostlyElsewhere(const EntityID<Clip>& clip, ClipCategory onTrack) const;

private:
    std::optional<std::string> key(const EntityID<Clip>& clip) const;
    // The placements of the clip's source on tracks of `category`, the clip's own (on `onTrack`) aside;
    // none without a source.
    std::int64_t othersOn(const EntityID<Clip>& clip, ClipCategory category, ClipCategory onTrack) const;

    const ClipTable& clips_;
    std::unordered_map<std::string, std::map<ClipCategory, std::int64_t>> uses_;
};

} // namespace kadro
