/*
 * Looks up the claims stored per clip and per track, a missing entry giving nullopt, and decides
 * when a clip's claim beats its track's name.
 */
#include "KadroApp/Classification/OwnEvidence.h"

namespace kadro {
namespace {

template <class Map, class Key>
std::optional<typename Map::mapped_type> find(const Map& map, const Key& key) {
    auto at = map.find(key);
    if (at == map.end()) return std::nullopt;
    return at->second;
}

} // namespace

std::optional<OwnEvidence::Claim> OwnEvidence::ofClip(const EntityID<Clip>& id) const {
    return find(clips, id);
}

std::optional<OwnEvidence::Claim> OwnEvidence::ofTrack(const EntityID<Track>& id) const {
    return find(tracks, id);
}

std::optional<ClipCategory> OwnEvidence::heardOf(const EntityID<Clip>& id) const {
    return find(heard, id);
}

bool OwnEvidence::clipOutweighsTrack(const EntityID<Clip>& clip, ClipCategory category,
                                     const EntityID<Track>& track) const {
    const auto own = ofClip(clip);
    if (!own || own->category != category || own->heardOtherwise) return false;
    const auto named = ofTrack(track);
    // Equal weights favour the track: a clip claim of 1.0 against an editor's track name of 1.0
    // wins only if the audio bears it out.
    return !named || own->heardAlike || own->weight > named->weight;
}

} // namespace kadro
