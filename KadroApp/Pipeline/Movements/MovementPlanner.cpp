/*
 * Maps each clip id of the original project to its holding track, then walks the edited project
 * and emits a movement wherever the holder's id differs.
 */
#include "KadroApp/Pipeline/Movements/MovementPlanner.h"

#include <unordered_map>

namespace kadro {

std::vector<ClipMovement> MovementPlanner::movements(const Project& from, const Project& to) {
    std::unordered_map<EntityID<Clip>, const Track*> holder; // the track met last wins
    for (const auto& t : from.tracks)
        for (const auto& p : t.clips)
            holder[p.clipID] = &t;
    std::vector<ClipMovement> out;
    if (holder.empty()) return out;
    for (const auto& t : to.tracks)
        for (const auto& p : t.clips) {
            auto it = holder.find(p.clipID);
            // A clip the original never placed is not a movement, and a track that was only
            // renamed keeps its id.
            if (it == holder.end() || it->second->id == t.id) continue;
            auto clip = to.clips.find(p.clipID);
            out.push_back({p.clipID, clip == to.clips.end() ? std::string() : clip->second.name,
                           p.startSample, it->second->id, it->second->proToolsName, t.id, t.proToolsName});
        }
    return out;
}

} // namespace kadro
