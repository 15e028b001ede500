/*
 * Tests a clip for its slate keys and applies that test to the clips placed on speech tracks, so
 * the track's category decides, not anything stored with the clip.
 */
#include "Kadro2PanelUI/Core/Services/Project/ClipMetadataRule.h"

namespace kadro {

std::vector<std::string> ClipMetadataRule::missingFields(const Clip& of, ClipCategory in) {
    std::vector<std::string> missing;
    if (in != ClipCategory::speech) return missing;
    if (!of.metadataValue("SCENE")) missing.emplace_back("scene");
    if (!of.metadataValue("TAKE")) missing.emplace_back("take");
    return missing;
}

std::unordered_set<EntityID<Clip>> ClipMetadataRule::incompleteClipIDs(const Project& in) {
    std::unordered_set<EntityID<Clip>> out;
    for (const auto& track : in.tracks) {
        if (track.category != ClipCategory::speech) continue;
        for (const auto& placed : track.clips) {
            auto clip = in.clips.find(placed.clipID);
            // A placement whose clip has no record is skipped, not reported as incomplete.
            if (clip == in.clips.end()) continue;
            if (!missingFields(clip->second, ClipCategory::speech).empty()) out.insert(placed.clipID);
        }
    }
    return out;
}

} // namespace kadro
