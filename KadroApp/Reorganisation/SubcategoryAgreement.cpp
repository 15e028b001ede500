// The agreement steps: foreign tags dropped, stereo twins and gap-less runs on one tag, keepers.
#include "KadroApp/Classification/ContextResolver.h"
#include "KadroApp/Reorganisation/LaneClips.h"
#include "KadroApp/Reorganisation/SubcategoryNormalizer.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"

#include <algorithm>

namespace kadro {
namespace {

// Settles which tag each clip carries before any clip moves: the steps here rewrite verdicts
// through `retag` and leave clips and lanes where they are. Disagreements are decided by `rank`
// within the lane's category, and a tie keeps the clip or bucket met first. Foreign tags go first,
// so that they cannot win a later comparison. `chooseKeepers` then records in `keepers` the bucket
// that each mixed lane or stereo pair holds on to, which decides what the stray steps take away.
constexpr std::int64_t kTwinTolerance = 4;

// The clip of `right` at `start`, else the one at the first start within the tolerance.
std::optional<EntityID<Clip>> twinAt(const std::map<std::int64_t, EntityID<Clip>>& right,
                                     std::int64_t start) {
    if (auto exact = right.find(start); exact != right.end()) return exact->second;
    // This finds the earliest start in the window, not the nearest: for start 1000 with clips at
    // 997 and 1001, the search from 996 returns 997. The saturating add keeps a start near the
    // lowest value from wrapping round.
    auto first = right.lower_bound(saturatingAdd(start, -kTwinTolerance));
    if (first == right.end() || !LaneClips::within(first->first, start, kTwinTolerance)) return std::nullopt;
    return first->second;
}

} // namespace

void SubcategoryNormalizer::Pass::dropForeignSubcategories() {
    for (auto k : audioLanes()) {
        const ClipCategory category = rankingCategory(k);
        std::int64_t dropped = 0;
        for (const auto& placed : lanes[k].clips) {
            const auto& tag = verdict(placed.clipID).subcategoryID;
            if (!tag || tag->empty()) continue;
            auto entry = SubcategoryCatalog::subcategory(*tag);
            // A tag the catalog does not know stays, since nothing shows that it contradicts the
            // lane.
            if (!entry || entry->category == category) continue;
            retag(placed.clipID, std::nullopt);
            ++dropped;
        }
        if (dropped > 0)
            Log::general().debug("[SubNorm] " + Log::quoted(lanes[k].track.name) + ": dropped " +
                                 decimalText(dropped) + " sub tag(s) contradicting the track's " +
                                 std::string(enumText(category)) + " classification");
    }
}

void SubcategoryNormalizer::Pass::syncStereoTwins() {
    for (const auto& pair : pairs) {
        std::map<std::int64_t, EntityID<Clip>> right;
        for (const auto& placed : lanes[pair.right].clips)
            right.insert_or_assign(placed.startSample, placed.clipID);
        // Both sides are ranked by the left lane's category, so the two buckets are measured on
        // one scale.
        const ClipCategory category = rankingCategory(pair.left);
        for (const auto& a : lanes[pair.left].clips) {
            auto b = twinAt(right, a.startSample);
            if (!b) continue;
            const std::string bucketA = bucket(a.clipID), bucketB = bucket(*b);
            if (bucketA == bucketB || verdict(a.clipID).isPinned || verdict(*b).isPinned) continue;
            // The strict comparison lets the left clip win a tie. A tagged clip beats an untagged
            // one, because having no bucket ranks last.
            const auto winner = rank(bucketB, category) < rank(bucketA, category) ? *b : a.clipID;
            const auto tag = verdict(winner).subcategoryID;
            retag(a.clipID, tag);
            retag(*b, tag);
        }
    }
}

void SubcategoryNormalizer::Pass::unifyRuns() {
    for (auto k : audioLanes()) {
        if (lanes[k].clips.size() < 2) continue;
        const ClipCategory category = rankingCategory(k);
        // The copy gets the pass's current clips, as the lane's own track does not follow them.
        Track track = lanes[k].track;
        track.clips = lanes[k].clips;
        std::int64_t unified = 0;
        for (const auto& run : ContextResolver::runs(track, clips)) {
            if (run.size() < 2) continue;
            auto best = run.front();
            for (const auto& id : run)
                if (rank(bucket(id), category) < rank(bucket(best), category)) best = id;
            auto tag = verdict(best).subcategoryID;
            // An empty tag counts as none; otherwise untagged clips would differ from it below and
            // be counted as unified.
            if (tag && tag->empty()) tag.reset();
            for (const auto& id : run) {
                const auto& v = verdict(id);
                if (v.isPinned || v.subcategoryID == tag) continue;
                retag(id, tag);
                ++unified;
            }
        }
        if (unified > 0)
            Log::general().debug("[SubNorm] " + Log::quoted(lanes[k].track.name) + ": unified " +
                                 decimalText(unified) +
                                 " clip(s) in a gap-less run to the highest-priority sub");
    }
}

bool SubcategoryNormalizer::Pass::chooseKeepers() {
    for (auto k : audioLanes()) {
        // The first side visited sets the keeper for both sides of its pair.
        if (keepers.count(k)) continue;
        auto candidates = bucketsOn(k);
        auto side = sideOf.find(k);
        if (side != sideOf.end()) {
            const auto& pair = pairs[side->second.pair];
            // Both sides' buckets are pooled, so a left lane holding just one bucket and a right
            // lane holding just another still count as mixed and get one common keeper.
            for (auto& b : bucketsOn(side->second.isLeft ? pair.right : pair.left))
                if (std::find(candidates.begin(), candidates.end(), b) == candidates.end())
                    candidates.push_back(b);
        }
        if (candidates.size() < 2) continue;
        const ClipCategory category = rankingCategory(k);
        auto keeper = candidates.front();
        for (const auto& b : candidates)
            if (rank(b, category) < rank(keeper, category)) keeper = b;
        keepers[k] = keeper;
        if (side != sideOf.end()) {
            const auto& pair = pairs[side->second.pair];
            keepers[pair.left] = keeper;
            keepers[pair.right] = keeper;
        }
    }
    return !keepers.empty();
}

} // namespace kadro
