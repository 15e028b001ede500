/*
 * Sorts tracks by a chain of comparisons: video, catch-all, category position, subcategory key,
 * then input position. With a block function the list is first cut into runs, which are sorted
 * separately and joined again in their order, so no track leaves its run.
 */
#include "KadroApp/Project/TrackOrdering.h"

#include <algorithm>
#include <numeric>

namespace kadro {

namespace {

bool isCatchAll(ClipCategory c) {
    return c == ClipCategory::unknown || c == ClipCategory::others;
}

std::int64_t categoryPosition(ClipCategory c, const std::vector<ClipCategory>& order) {
    auto at = std::find(order.begin(), order.end(), c);
    return at == order.end() ? TrackOrdering::unlistedCategory : at - order.begin();
}

std::vector<Track> sortedGroup(std::vector<Track> tracks, const TrackOrdering::ClipTable& clips,
                               const CategorySettings& settings) {
    std::vector<std::int64_t> keys;
    keys.reserve(tracks.size());
    for (const auto& t : tracks)
        keys.push_back(TrackOrdering::subcategoryKey(t, clips, settings));
    // Positions are sorted rather than tracks, so `keys` stays aligned and the comparison reads
    // tracks that have not been moved yet.
    std::vector<std::size_t> positions(tracks.size());
    std::iota(positions.begin(), positions.end(), 0);
    auto before = [&](std::size_t a, std::size_t b) {
        const Track &x = tracks[a], &y = tracks[b];
        const bool xVideo = x.category == ClipCategory::video, yVideo = y.category == ClipCategory::video;
        if (xVideo != yVideo) return xVideo;
        if (xVideo) return a < b;
        const bool xCatchAll = isCatchAll(x.category), yCatchAll = isCatchAll(y.category);
        // When just one of the two is catch-all, the other goes first. Two catch-all tracks keep
        // input order, so unknown and others mix.
        if (xCatchAll != yCatchAll) return yCatchAll;
        if (xCatchAll) return a < b;
        auto px = categoryPosition(x.category, settings.order),
             py = categoryPosition(y.category, settings.order);
        if (px != py) return px < py;
        if (keys[a] != keys[b]) return keys[a] < keys[b];
        // std::sort is not stable; comparing positions is what keeps ties in input order.
        return a < b;
    };
    std::sort(positions.begin(), positions.end(), before);
    std::vector<Track> out;
    out.reserve(tracks.size());
    for (auto p : positions)
        out.push_back(std::move(tracks[p]));
    return out;
}

} // namespace

std::int64_t TrackOrdering::subcategoryKey(const Track& of, const ClipTable& clips,
                                           const CategorySettings& settings) {
    // The first clip with a non-empty subcategory decides, and later clips are not consulted. Its
    // tag is replaced by its home, if it has one, before the lookup. A home outside the track's
    // own category gives unlistedKey, which sorts after the listed positions and before tracks
    // without a subcategory.
    for (const auto& placed : of.clips) {
        auto clip = clips.find(placed.clipID);
        if (clip == clips.end() || !clip->second.subcategoryID || clip->second.subcategoryID->empty())
            continue;
        std::string id = *clip->second.subcategoryID;
        if (auto home = settings.tagHome.find(id); home != settings.tagHome.end()) id = home->second;
        if (id.empty()) return noSubcategoryKey;
        const auto ordered = settings.orderedBucketIDs(of.category);
        auto at = std::find(ordered.begin(), ordered.end(), id);
        return at == ordered.end() ? unlistedKey : at - ordered.begin();
    }
    return noSubcategoryKey;
}

std::vector<Track> TrackOrdering::sorted(std::vector<Track> tracks, const ClipTable& clips,
                                         const CategorySettings& settings, const BlockOf& blockOf) {
    if (!blockOf) return sortedGroup(std::move(tracks), clips, settings);
    std::vector<std::vector<Track>> groups;
    std::optional<std::int64_t> lastBlock;
    for (auto& t : tracks) {
        auto block = blockOf(t);
        // A track without a block joins the current run, and a run that has no block yet takes the
        // first one that comes. Blocks 1, none, 1, 2, 1 give three runs: {1, none, 1}, {2} and
        // {1}.
        const bool joins = !groups.empty() && (!block || !lastBlock || block == lastBlock);
        if (block) lastBlock = block;
        if (!joins) groups.emplace_back();
        groups.back().push_back(std::move(t));
    }
    std::vector<Track> out;
    out.reserve(tracks.size());
    for (auto& group : groups)
        for (auto& t : sortedGroup(std::move(group), clips, settings))
            out.push_back(std::move(t));
    return out;
}

} // namespace kadro
