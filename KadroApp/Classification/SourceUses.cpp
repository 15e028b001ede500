#include "KadroApp/Classification/SourceUses.h"

#include <algorithm>

namespace kadro {

SourceUses::SourceUses(const std::vector<Track>& tracks, const ClipTable& clips) : clips_(clips) {
    for (const auto& track : tracks) {
        if (track.mediaType != MediaType::audio) continue;
        for (const auto& placed : track.clips)
            if (auto k = key(placed.clipID)) ++uses_[*k][track.category];
    }
}

std::optional<std::string> SourceUses::key(const EntityID<Clip>& id) const {
    const auto at = clips_.find(id);
    if (at == clips_.end()) return std::nullopt;
    const Clip& clip = at->second;
    std::string source;
    if (clip.fileURL && !clip.fileURL->empty())
        source = "file\n" + *clip.fileURL;
    else if (clip.sourceMobID && !clip.sourceMobID->empty())
        source = "mob\n" + *clip.sourceMobID;
    else
        return std::nullopt;
    return source + "\n" + (clip.sourceChannel ? std::to_string(*clip.sourceChannel) : std::string());
}

bool SourceUses::liesMostlyOn(const EntityID<Clip>& clip, ClipCategory category, ClipCategory onTrack) const {
    const auto k = key(clip);
    if (!k) return false;
    const auto at = uses_.find(*k);
    if (at == uses_.end()) return false;
    const auto count = [&](ClipCategory c) {
        const auto n = at->second.find(c);
        return n == at->second.end() ? std::int64_t{0} : n->second;
    };
    return count(category) > std::max<std::int64_t>(0, count(onTrack) - 1); // its own placement aside
}

} // namespace kadro
