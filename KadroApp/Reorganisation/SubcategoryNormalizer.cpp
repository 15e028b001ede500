// The pass's construction, its shared queries, the order of its steps and its result.
#include "KadroApp/Reorganisation/SubcategoryNormalizer.h"

#include "KadroApp/Classification/ContextResolver.h"
#include "KadroApp/Reorganisation/LaneClips.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <algorithm>

namespace kadro {

// Turns the tracks into indexed lanes and runs the steps over them, with the shared queries they
// rely on. `pairs`, `sideOf`, `keepers` and the strays refer to lanes by index; this holds because
// lanes are appended and not removed or reordered. Tags live in `verdicts`, so a `retag` shows at
// once in `bucket`, `bucketsOn` and later steps. The bucket orders are read from the settings once
// here, and `rank` looks them up.
SubcategoryNormalizer::Pass::Pass(const std::vector<Track>& tracks, ClipTable clips_, VerdictMap verdicts_,
                                  CategorySettings settings_, std::int64_t sampleRate_)
    : clips(std::move(clips_)), settings(std::move(settings_)), sampleRate(sampleRate_),
      verdicts(std::move(verdicts_)) {
    std::unordered_map<EntityID<Track>, std::size_t> laneOf;
    for (const auto& t : tracks) {
        laneOf.try_emplace(t.id, lanes.size());
        lanes.push_back(
            Lane{t, t.mediaType == MediaType::video ? t.clips : ContextResolver::startOrdered(t.clips),
                 std::nullopt});
    }
    for (const auto& pair : ContextResolver::stereoPairs(tracks)) {
        auto left = laneOf.find(pair.left.id), right = laneOf.find(pair.right.id);
        if (left == laneOf.end() || right == laneOf.end()) continue;
        sideOf[left->second] = Side{pairs.size(), true};
        sideOf[right->second] = Side{pairs.size(), false};
        pairs.push_back(LanePair{left->second, right->second});
    }
    for (auto c : {ClipCategory::video, ClipCategory::others, ClipCategory::unknown, ClipCategory::sfx,
                   ClipCategory::music, ClipCategory::speech})
        orderedBuckets[c] = settings.orderedBucketIDs(c);
}

void SubcategoryNormalizer::Pass::run(bool renamesOriginalTracks) {
    dropForeignSubcategories();
    syncStereoTwins();
    unifyRuns();
    // `unifyRuns` works lane by lane and may change one twin alone: if a left run of tags A and B
    // becomes all A, the right twin of the second clip still has B until this second pass.
    syncStereoTwins();
    // With no keeper there is no mixed lane, so no clip has to leave.
    if (chooseKeepers()) {
        collectStrays();
        placeStrays();
    }
    // Naming comes after the moves, because a lane's name depends on the buckets still on it.
    harmonizeAndRename(renamesOriginalTracks);
    numberTheFirstOfEachRun();
    numberCategoryLanesFromOne();
    numberRepeatedNames();
}

std::vector<Track> SubcategoryNormalizer::Pass::result() const {
    return LaneClips::tracks(lanes);
}

// The indexes are a snapshot: lanes appended while a caller loops over them are not visited.
std::vector<std::size_t> SubcategoryNormalizer::Pass::audioLanes() const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < lanes.size(); ++i)
        if (lanes[i].track.mediaType == MediaType::audio) out.push_back(i);
    return out;
}

const ClipVerdict& SubcategoryNormalizer::Pass::verdict(const EntityID<Clip>& id) const {
    return ContextResolver::Context::verdict(id, verdicts);
}

std::string SubcategoryNormalizer::Pass::bucket(const EntityID<Clip>& of) const {
    const auto& tag = verdict(of).subcategoryID;
    if (!tag || tag->empty()) return {};
    return settings.home(*tag);
}

std::int64_t SubcategoryNormalizer::Pass::rank(const std::string& bucket, ClipCategory in) const {
    if (bucket.empty()) return noBucketRank;
    auto ordered = orderedBuckets.find(in);
    if (ordered == orderedBuckets.end()) return unlistedRank;
    auto at = std::find(ordered->second.begin(), ordered->second.end(), bucket);
    if (at == ordered->second.end()) return unlistedRank;
    // With the order {a, b, c}, bucket c ranks 2. A listed bucket thus beats an unlisted one, and
    // an unlisted one beats having none.
    return at - ordered->second.begin();
}

std::vector<std::string> SubcategoryNormalizer::Pass::bucketsOn(std::size_t lane) const {
    std::vector<std::string> out;
    for (const auto& placed : lanes[lane].clips) {
        auto b = bucket(placed.clipID);
        if (!b.empty() && std::find(out.begin(), out.end(), b) == out.end()) out.push_back(std::move(b));
    }
    return out;
}

std::string SubcategoryNormalizer::Pass::nextName(const std::string& forBucket) {
    // A new counter starts at 0, so the first call yields 1. Single and stereo tracks of a bucket
    // draw on the same count. Names of existing tracks are not consulted here;
    // `numberRepeatedNames` looks for repeats afterwards.
    const std::int64_t count = ++counters[forBucket];
    const std::string display = settings.bucketName(forBucket);
    return count == 1 ? display : display + " " + decimalText(count);
}

void SubcategoryNormalizer::Pass::retag(const EntityID<Clip>& id, const std::optional<std::string>& tag) {
    // Working on a copy keeps the verdict's other fields, and it protects a `tag` that refers into
    // the entry about to be replaced.
    ClipVerdict v = verdict(id);
    v.subcategoryID = tag && !tag->empty() ? tag : std::nullopt;
    verdicts[id] = std::move(v);
}

ClipCategory SubcategoryNormalizer::Pass::rankingCategory(std::size_t lane) const {
    const ClipCategory c = lanes[lane].track.category;
    // Lanes of `others` use the bucket order of `unknown`.
    return c == ClipCategory::others ? ClipCategory::unknown : c;
}

void SubcategoryNormalizer::Pass::append(const PlacedClip& placed, std::size_t toLane) {
    LaneClips::insert(placed, lanes[toLane].clips);
}

bool SubcategoryNormalizer::Pass::collides(const PlacedClip& placed, std::size_t lane) const {
    return LaneClips::collides(placed, lanes[lane].clips, clips);
}

std::size_t SubcategoryNormalizer::Pass::audioLaneCount() const {
    return audioLanes().size();
}

} // namespace kadro
