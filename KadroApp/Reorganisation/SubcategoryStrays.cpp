// Subcategory strays: which clips of other buckets leave a lane with a keeper, and where they go.
#include "KadroApp/Classification/TakeBlocks.h"
#include "KadroApp/Reorganisation/LaneClips.h"
#include "KadroApp/Reorganisation/SubcategoryNormalizer.h"
#include "KadroApp/Reorganisation/TimelineReorganizer.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <algorithm>
#include <unordered_set>

namespace kadro {
namespace {

// Splits mixed lanes in three stages: `movingClips` judges one lane, `collectStrays` takes the
// chosen clips out, and `placeStrays` puts them on created lanes. The first two must finish for
// all lanes before placing starts, since a take can spread over several lanes and moves whole or
// not at all. `strays`, `takeMembers` and `takeIndex` carry the result from collecting to placing.
// Foreign clips that stay behind take the keeper's tag unless they are pinned. A take found wholly
// on stereo lanes goes to created pairs, others to single-bucket tracks.
constexpr double kLoneStraySeconds = 5.0;

// One sample of slack is allowed in either order: a clip ending at 48000 touches a neighbour
// starting at 48001.
bool touches(const PlacedClip& clip, const PlacedClip& neighbour, const LaneClips::ClipTable& clips) {
    return LaneClips::within(neighbour.startSample, LaneClips::end(clip, clips), 1) ||
           LaneClips::within(clip.startSample, LaneClips::end(neighbour, clips), 1);
}

} // namespace

std::vector<EntityID<Clip>> SubcategoryNormalizer::Pass::movingClips(std::size_t onLane,
                                                                     const std::string& keeper) const {
    const auto& laneClips = lanes[onLane].clips;
    const std::size_t n = laneClips.size();
    std::vector<bool> candidate(n, false), nearFade(n, false);
    for (std::size_t p = 0; p < n; ++p) {
        const auto b = bucket(laneClips[p].clipID);
        // Pinned and untagged clips stay, as do those of the keeper's bucket.
        candidate[p] = !verdict(laneClips[p].clipID).isPinned && !b.empty() && b != keeper;
    }
    if (std::none_of(candidate.begin(), candidate.end(), [](bool c) { return c; })) return {};
    for (std::size_t p = 0; p < n; ++p) {
        if (!TimelineReorganizer::containsFadeMarker(LaneClips::name(laneClips[p].clipID, clips))) continue;
        // A fade clip holds itself and the clip on each side of it in place.
        nearFade[p] = true;
        if (p > 0) nearFade[p - 1] = true;
        if (p + 1 < n) nearFade[p + 1] = true;
    }
    // Glue: a candidate next to a settled clip it touches stays; settled clips grow along the visit.
    for (std::size_t p = 0; p < n; ++p) {
        if (!candidate[p]) continue;
        bool glued = nearFade[p];
        for (std::size_t q : {p - 1, p + 1}) {
            if (glued) break;
            if (q >= n || candidate[q]) continue; // p - 1 wraps past the start
            glued = touches(laneClips[p], laneClips[q], clips);
        }
        // Settling the clip at once lets the next one stick to it: with a keeper clip followed by
        // two touching candidates, the first sticks to the keeper clip and the second to the
        // first. The result therefore depends on the left-to-right visit.
        if (glued) candidate[p] = false;
    }
    // Grouping comes after the glue step, so a bucket whose other clips have just settled can
    // count as having a lone clip.
    std::map<std::string, std::vector<std::size_t>> groups;
    for (std::size_t p = 0; p < n; ++p)
        if (candidate[p]) groups[bucket(laneClips[p].clipID)].push_back(p);
    for (const auto& [b, positions] : groups) {
        if (positions.size() != 1) continue;
        const auto samples = LaneClips::duration(laneClips[positions.front()].clipID, clips);
        // At 48000 samples per second, a lone clip of 192000 samples lasts 4 seconds and stays;
        // one of 240000 lasts exactly 5 and leaves.
        if (LaneClips::seconds(samples, sampleRate) < kLoneStraySeconds) candidate[positions.front()] = false;
    }
    std::vector<EntityID<Clip>> out;
    for (std::size_t p = 0; p < n; ++p)
        if (candidate[p]) out.push_back(laneClips[p].clipID);
    return out;
}

void SubcategoryNormalizer::Pass::collectStrays() {
    // Wishes are gathered from all lanes before any clip is removed, because `leaves` must know
    // the decision for take members on other lanes.
    std::unordered_set<EntityID<Clip>> wanted;
    for (const auto& [k, keeper] : keepers)
        for (const auto& id : movingClips(k, keeper))
            wanted.insert(id);

    std::vector<Track> tracks;
    for (const auto& lane : lanes) {
        tracks.push_back(lane.track);
        tracks.back().clips = lane.clips;
    }
    const auto blocks = TakeBlocks::blocks(tracks, clips);
    takeMembers.clear();
    for (const auto& block : blocks)
        takeMembers.push_back(block.clipIDs());
    takeIndex = TakeBlocks::blockIndex(blocks);

    // One member that has to stay holds back its whole take: if two of three clips are wanted,
    // none leaves.
    auto leaves = [&](const EntityID<Clip>& id) {
        if (!wanted.count(id)) return false;
        auto take = takeIndex.find(id);
        if (take == takeIndex.end()) return true;
        const auto& members = takeMembers[take->second];
        return std::all_of(members.begin(), members.end(),
                           [&](const auto& m) { return wanted.count(m) > 0; });
    };

    for (const auto& [k, keeper] : keepers) {
        auto& lane = lanes[k];
        std::int64_t moved = 0;
        std::vector<PlacedClip> staying;
        for (const auto& placed : lane.clips) {
            if (!leaves(placed.clipID)) {
                staying.push_back(placed);
                continue;
            }
            strays.push_back(Stray{placed, k, bucket(placed.clipID)});
            ++moved;
        }
        // The clips that stay keep their order, which the neighbour checks depend on.
        lane.clips = std::move(staying);
        if (moved > 0)
            Log::general().debug(
                "[SubNorm] " + Log::quoted(lane.track.name) + ": moving " + decimalText(moved) +
                " clip(s) of other sub(s) to per-subcategory track(s) (keeper: " + keeper + ")");

        // The tag comes from the first remaining clip of the keeper's bucket. A pair's keeper may
        // sit on the other side alone; the tag is then absent and the foreign clips left here
        // become untagged.
        std::optional<std::string> keeperTag;
        for (const auto& placed : lane.clips)
            if (bucket(placed.clipID) == keeper) {
                keeperTag = verdict(placed.clipID).subcategoryID;
                break;
            }
        for (const auto& placed : lane.clips) {
            const auto b = bucket(placed.clipID);
            if (verdict(placed.clipID).isPinned || b.empty() || b == keeper) continue;
            retag(placed.clipID, keeperTag);
        }
    }
}

void SubcategoryNormalizer::Pass::placeStrays() {
    std::unordered_map<EntityID<Clip>, Stray> byClip;
    for (const auto& s : strays)
        byClip.try_emplace(s.placed.clipID, s);
    // A take is placed whole when its first stray comes up, so its other members are skipped when
    // the loop reaches them.
    std::unordered_set<EntityID<Clip>> placed;
    for (const auto& stray : strays) {
        if (placed.count(stray.placed.clipID)) continue;
        std::vector<Stray> group;
        if (auto take = takeIndex.find(stray.placed.clipID); take != takeIndex.end()) {
            for (const auto& id : takeMembers[take->second]) {
                auto member = byClip.find(id);
                if (member != byClip.end() && !placed.count(id)) group.push_back(member->second);
            }
        } else {
            group.push_back(stray);
        }
        // A single member from an unpaired lane sends the whole take to the bucket tracks, which
        // keeps its clips under one placing rule.
        const bool allStereo =
            std::all_of(group.begin(), group.end(), [&](const Stray& s) { return sideOf.count(s.lane) > 0; });
        if (allStereo)
            for (const auto& member : group)
                placeFromStereoPair(member);
        else
            placeOnBucketTracks(group);
        for (const auto& member : group)
            placed.insert(member.placed.clipID);
    }
}

void SubcategoryNormalizer::Pass::placeFromStereoPair(const Stray& stray) {
    auto side = sideOf.find(stray.lane);
    if (side == sideOf.end()) return;
    const std::int64_t channels = LaneClips::channelCount(stray.placed.clipID, clips);
    // A lane fits where the clip overlaps none: two overlapping clips on one track would clash.
    const auto lane = stereoLanes.laneFor(
        {side->second, stray.bucket, channels, stray.placed.startSample},
        [&](std::size_t l) { return !collides(stray.placed, l); },
        [&] {
            // This runs just when no created pair has room, so a bucket's name counter does not
            // advance for a pair that is reused.
            const ClipCategory category = verdict(stray.placed.clipID).category;
            auto [left, right] =
                TimelineReorganizer::createdPair(nextName(stray.bucket), category, channels, audioLaneCount());
            // The indexes are taken before the lanes are appended, so left must be pushed first
            // and right directly after it.
            const LanePair pair{lanes.size(), lanes.size() + 1};
            lanes.push_back(Lane{std::move(left), {}, std::nullopt});
            lanes.push_back(Lane{std::move(right), {}, std::nullopt});
            return pair;
        });
    // The clip is added after the choice, so the fit test does not meet the clip itself.
    append(stray.placed, lane);
}

void SubcategoryNormalizer::Pass::placeOnBucketTracks(const std::vector<Stray>& group) {
    // The search for each clip of a take starts after the lane the previous one took, which puts
    // them on separate lanes in take order: if the first lands on created lane 0, the second looks
    // from lane 1.
    std::size_t from = 0;
    for (const auto& stray : group) {
        const std::int64_t channels = LaneClips::channelCount(stray.placed.clipID, clips);
        bool done = false;
        for (std::size_t j = from; j < createdSolo.size() && !done; ++j) {
            const Lane& lane = lanes[createdSolo[j]];
            // A lane is reused when bucket and channel count match and the clip overlaps nothing
            // there.
            if (lane.bucket != stray.bucket || lane.track.channelCount != channels ||
                collides(stray.placed, createdSolo[j]))
                continue;
            append(stray.placed, createdSolo[j]);
            from = j + 1;
            done = true;
        }
        if (done) continue;
        const ClipCategory category = verdict(stray.placed.clipID).category;
        lanes.push_back(Lane{
            TimelineReorganizer::createdTrack(nextName(stray.bucket), category, channels), {}, stray.bucket});
        createdSolo.push_back(lanes.size() - 1);
        append(stray.placed, lanes.size() - 1);
        // Nothing lies past the new lane, so the next clip of this take opens one of its own.
        from = createdSolo.size();
    }
}

} // namespace kadro
