/*
 * Counts, per recording and channel, how many placements lie on audio tracks of each category, and
 * answers where the rest of a clip's recording is mostly used. The constructor does the counting;
 * the queries rebuild the clip's source key and read the counts. The clip table is held by
 * reference, so it must outlive this object.
 */
#include "KadroApp/Classification/SourceUses.h"

#include <algorithm>

namespace kadro {
namespace {

// One other clip on a track of another kind may be misfiled as well.
constexpr std::int64_t kLeastOthers = 2;

} // namespace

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
    // The file is preferred over the mob, and the prefix keeps a path and a mob ID with the same
    // text apart. An empty string counts as missing.
    if (clip.fileURL && !clip.fileURL->empty())
        source = "file\n" + *clip.fileURL;
    else if (clip.sourceMobID && !clip.sourceMobID->empty())
        source = "mob\n" + *clip.sourceMobID;
    else
        return std::nullopt;
    // Each channel is a source of its own, so channels 1 and 2 of one file are counted separately;
    // no channel gives an empty last part.
    return source + "\n" + (clip.sourceChannel ? std::to_string(*clip.sourceChannel) : std::string());
}

std::int64_t SourceUses::othersOn(const EntityID<Clip>& clip, ClipCategory category, ClipCategory onTrack) const {
    const auto k = key(clip);
    if (!k) return 0;
    const auto at = uses_.find(*k);
    if (at == uses_.end()) return 0;
    const auto n = at->second.find(category);
    const std::int64_t all = n == at->second.end() ? 0 : n->second;
    // The counts include the clip itself, which sits on `onTrack`, so one is taken off there. The
    // floor of 0 covers a clip with no counted placement on such a track.
    return category == onTrack ? std::max<std::int64_t>(0, all - 1) : all;
}

bool SourceUses::liesMostlyOn(const EntityID<Clip>& clip, ClipCategory category, ClipCategory onTrack) const {
    const auto there = othersOn(clip, category, onTrack);
    // With 2 placements on sfx and 2 on speech, a clip on a speech track sees 2 others against 1,
    // which passes; a third speech placement makes it 2 against 2, which fails.
    return there >= kLeastOthers && there > othersOn(clip, onTrack, onTrack);
}

bool SourceUses::liesMostlyWithItsTrack(const EntityID<Clip>& clip, ClipCategory onTrack,
                                        ClipCategory claimed) const {
    return othersOn(clip, onTrack, onTrack) > othersOn(clip, claimed, onTrack);
}

std::optional<ClipCategory> SourceUses::liesMostlyElsewhere(const EntityID<Clip>& clip,
                                                            ClipCategory onTrack) const {
    std::optional<ClipCategory> best;
    std::int64_t most = 0;
    for (const auto c : {ClipCategory::speech, ClipCategory::music, ClipCategory::sfx}) {
        if (c == onTrack || !liesMostlyOn(clip, c, onTrack)) continue;
        // The strict comparison settles ties by loop order: 3 on music and 3 on sfx give music.
        if (const auto n = othersOn(clip, c, onTrack); n > most) {
            most = n;
            best = c;
        }
    }
    return best;
}

} // namespace kadro
