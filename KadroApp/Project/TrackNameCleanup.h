#pragma once
// Final track-name clean-up before a session is built: unique Pro Tools names, and a track named
// like the base of a left/right pair either dropped (the pair holds its clips) or renamed.
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/Track.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kadro {

class TrackNameCleanup {
public:
    using ClipTable = std::unordered_map<EntityID<Clip>, Clip>;

    struct Resolution {
        std::vector<Track> tracks;  // kept, in input order
        std::vector<Track> removed; // dropped, in input order
    };

    // Later occurrences of a repeated Pro Tools name become its numbered copies (NumberedCopyNames),
    // never a name the list already uses.
    static std::vector<Track> deduplicatingProToolsNames(std::vector<Track> tracks);
    // A base-named track whose clips all sit on the pair (same start; the same clip, or one of the same
    // source and length) is dropped; otherwise it is renamed with " (Mono)" or " (Stereo)".
    static Resolution resolvingStereoBaseCollisions(std::vector<Track> tracks, const ClipTable& clips);

    // The lower-cased name without a "_l", "_r", ".l" or ".r" ending; none without one.
    static std::optional<std::string> stereoBase(std::string_view of);
};

} // namespace kadro
