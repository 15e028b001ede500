#pragma once
// The pure edits of the analysed project before import: moving clips onto another track, renaming,
// deleting and reordering tracks. Each takes a project and gives the edited copy, or the project it was
// given (or none) when the edit is refused or changes nothing. Edits that change something log one line.
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/PlacedClip.h"
#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Models/Project/Track.h"
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kadro {

class ProjectEditor {
public:
    using ClipIDs = std::vector<EntityID<Clip>>;
    using TrackIDs = std::unordered_set<EntityID<Track>>;
    using TrackNames = std::unordered_map<EntityID<Track>, std::string>;
    using ClipTable = std::unordered_map<EntityID<Clip>, Clip>;

    // Where one clip sits: an index into the project's tracks and the placed clip.
    struct Placement {
        std::size_t trackIndex = 0;
        PlacedClip placed;
        bool operator==(const Placement&) const = default;
    };

    // A clip's extent on a track in samples, `end` exclusive; touching spans do not overlap.
    struct Span {
        std::int64_t start = 0;
        std::int64_t end = 0;
        bool overlaps(const Span& other) const { return start < other.end && other.start < end; }
        bool operator==(const Span&) const = default;
    };

    // Why a move is refused, in the order the rules are tried: no audio target; a clip unplaced, on
    // video or all already there; a channel layout that differs; an overlap on the target.
    enum class MoveRefusal { none, target, placement, channels, overlap };

    // Only between audio tracks, every requested clip placed, one channel layout, no overlaps.
    static bool canMoveClips(const ClipIDs& clipIDs, const EntityID<Track>& toTrack, const Project& in);
    static MoveRefusal moveRefusal(const ClipIDs& clipIDs, const EntityID<Track>& toTrack, const Project& in);
    // None when the move is refused. Moved clips take the target's shared subcategory tag.
    static std::optional<Project> movingClips(const ClipIDs& clipIDs, const EntityID<Track>& toTrack,
                                              const Project& in, const CategorySettings& settings);
    // Names are trimmed; a blank name or the current one is no rename.
    static Project renamingTracks(const TrackNames& names, const Project& in);
    // The deleted tracks' clip records stay in the clip table.
    static Project deletingTracks(const TrackIDs& trackIDs, const Project& in);
    // Moves the tracks before the track now at `to` (the number of tracks: the end); they take the
    // category of their new neighbour. Refused for video tracks and for places above a video track.
    static Project movingTracks(const TrackIDs& trackIDs, std::int64_t to, const Project& in);

private:
    static std::vector<Placement> placements(const ClipIDs& of, const Project& in);
    // The tag of the track's first tagged clip when all its tagged clips share one home, else none.
    static std::optional<std::string> sharedSubcategory(const Track& of, const ClipTable& clips,
                                                        const CategorySettings& settings);
};

} // namespace kadro
