/*
 * Settles track names in two independent passes. One walks the list and renames later holders of a
 * repeated Pro Tools name. The other first indexes the clips of left and right tracks by
 * lower-cased base name and start sample, then checks the remaining tracks against that index, so
 * a base-named track is judged the same whether it stands before or after its pair.
 */
#include "KadroApp/Project/TrackNameCleanup.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberedCopyNames.h"
#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <map>

namespace kadro {

namespace {

// Start sample to the clips that start there, over all tracks of one base.
using PairStarts = std::map<std::int64_t, std::vector<EntityID<Clip>>>;

// The same ID matches without a table lookup. Two different clips must both be in the table and
// carry a source mob ID; clips that both lack one do not match, even at equal length.
bool sameMaterial(const EntityID<Clip>& a, const EntityID<Clip>& b,
                  const TrackNameCleanup::ClipTable& clips) {
    if (a == b) return true;
    auto x = clips.find(a), y = clips.find(b);
    if (x == clips.end() || y == clips.end()) return false;
    return x->second.sourceMobID && x->second.sourceMobID == y->second.sourceMobID &&
           x->second.durationSamples == y->second.durationSamples;
}

bool coveredByPair(const PlacedClip& placed, const PairStarts& starts,
                   const TrackNameCleanup::ClipTable& clips) {
    auto at = starts.find(placed.startSample);
    if (at == starts.end()) return false;
    for (const auto& onPair : at->second)
        if (sameMaterial(placed.clipID, onPair, clips)) return true;
    return false;
}

} // namespace

std::optional<std::string> TrackNameCleanup::stereoBase(std::string_view of) {
    const std::string lower = UnicodeText::lowerCased(of);
    const auto side = StereoSuffix::of(lower);
    return side ? std::optional(std::string(side->base)) : std::nullopt;
}

std::vector<Track> TrackNameCleanup::deduplicatingProToolsNames(std::vector<Track> tracks) {
    std::unordered_map<std::string, std::int64_t> count;
    NumberedCopyNames names;
    for (const auto& t : tracks) {
        ++count[t.proToolsName];
        // All names go in before the first rename, so a copy cannot take a name that a track
        // further down already holds.
        names.usedNames.insert(t.proToolsName);
    }
    std::unordered_map<std::string, std::int64_t> seen;
    for (auto& t : tracks) {
        const std::string old = t.proToolsName;
        // The first holder keeps its name: for A, B, A the third track alone is renamed.
        if (count[old] < 2 || seen[old]++ == 0) continue;
        t.proToolsName = names.copyOf(old);
        // The display name follows only where it equalled the old Pro Tools name; a name that
        // differed stays.
        if (t.name == old) t.name = t.proToolsName;
        Log::aaf().info("Dedup track " + Log::quoted(old) + " → " + Log::quoted(t.proToolsName));
    }
    return tracks;
}

TrackNameCleanup::Resolution TrackNameCleanup::resolvingStereoBaseCollisions(std::vector<Track> tracks,
                                                                             const ClipTable& clips) {
    std::unordered_map<std::string, PairStarts> pairStarts;
    for (const auto& t : tracks) {
        auto base = stereoBase(t.name);
        if (!base) continue;
        auto& starts = pairStarts[*base];
        for (const auto& placed : t.clips)
            starts[placed.startSample].push_back(placed.clipID);
    }
    Resolution out;
    if (pairStarts.empty()) {
        out.tracks = std::move(tracks);
        return out;
    }
    for (auto& t : tracks) {
        auto pair = pairStarts.find(UnicodeText::lowerCased(t.name));
        // A track that is itself a side is kept even when its name equals another pair's base, as
        // "X_L" does beside "X_L_R".
        if (pair == pairStarts.end() || stereoBase(t.name)) {
            out.tracks.push_back(std::move(t));
            continue;
        }
        // One clip without a match on the pair keeps the whole track. A track without clips counts
        // as covered and is dropped.
        bool allCovered = true;
        for (const auto& placed : t.clips)
            if (!coveredByPair(placed, pair->second, clips)) allCovered = false;
        if (allCovered) {
            Log::aaf().info("Dropping duplicate base-name track " + Log::quoted(t.name) +
                            " (clips already on L/R pair)");
            out.removed.push_back(std::move(t));
            continue;
        }
        const std::string old = t.name;
        t.name = old + (t.channelCount < 2 ? " (Mono)" : " (Stereo)");
        Log::aaf().info("Renamed " + Log::quoted(old) + " → " + Log::quoted(t.name) +
                        " (has unique clips, L/R pair exists)");
        out.tracks.push_back(std::move(t));
    }
    return out;
}

} // namespace kadro
