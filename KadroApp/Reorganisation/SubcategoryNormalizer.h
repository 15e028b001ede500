#pragma once
// Makes each audio track carry clips of one subcategory ("bucket"): foreign tags are dropped, stereo
// twins and gap-less runs agree, each mixed track keeps its strongest bucket and the other buckets'
// clips move to tracks of their own; then untagged clips adopt their track's bucket and category lane
// names give way to the bucket's display name. Pure computation on values.
#include "KadroApp/Classification/ProductTrackNames.h"
#include "KadroApp/Reorganisation/StereoPairLanes.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/Track.h"
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace kadro {

class SubcategoryNormalizer {
public:
    using ClipTable = std::unordered_map<EntityID<Clip>, Clip>;

    class Pass {
    public:
        struct Lane {
            Track track; // its own clips are not read while the pass works
            std::vector<PlacedClip> clips;
            std::optional<std::string> bucket; // set on the single-bucket lanes the pass creates
        };
        struct Stray {
            PlacedClip placed;
            std::size_t lane = 0;
            std::string bucket;
        };
        using StereoLanes = StereoPairLanes<std::string>; // created pairs by bucket
        using Side = StereoLanes::Side;
        using LanePair = StereoLanes::LanePair;

        static constexpr std::int64_t noBucketRank = 1073741824; // 2^30
        static constexpr std::int64_t unlistedRank = 536870912;  // 2^29

        Pass(const std::vector<Track>& tracks, ClipTable clips, VerdictMap verdicts,
             CategorySettings settings, std::int64_t sampleRate);

        // Every step, in the fixed order: tags agree, mixed tracks split, names follow the buckets.
        void run(bool renamesOriginalTracks);

        void dropForeignSubcategories();
        void syncStereoTwins();
        void unifyRuns();
        // True when at least one lane has a keeper.
        bool chooseKeepers();
        void collectStrays();
        void placeStrays();
        void harmonizeAndRename(bool renamesOriginalTracks);
        void numberTheFirstOfEachRun();
        // The category lanes the job named ("SFX 2", "SFX 3_L") numbered 1, 2, ... in lane order, past the
        // names other tracks hold; the sides of a pair share their number.
        void numberCategoryLanesFromOne();
        // A lane the job named that bears an earlier lane's name takes the next free number of its family
        // ("Hard Effects 1" twice: the second is "Hard Effects 2"); a pair's other side follows it.
        void numberRepeatedNames();
        std::vector<Track> result() const;

        std::vector<std::size_t> audioLanes() const;
        const ClipVerdict& verdict(const EntityID<Clip>& id) const;
        // The tag's home, the tag itself without one, "" without a tag.
        std::string bucket(const EntityID<Clip>& of) const;
        // Lower wins: the position in the category's order, else 2^29; 2^30 for no bucket.
        std::int64_t rank(const std::string& bucket, ClipCategory in) const;
        // Distinct non-empty buckets of the lane's clips, in order of first appearance.
        std::vector<std::string> bucketsOn(std::size_t lane) const;
        // The bucket's display name, then with " 2", " 3", ... on later calls.
        std::string nextName(const std::string& forBucket);
        // The lane's foreign clips that leave: not touching, not near a fade, not a short lone one.
        std::vector<EntityID<Clip>> movingClips(std::size_t onLane, const std::string& keeper) const;

        ClipTable clips;
        CategorySettings settings;
        std::int64_t sampleRate = 0;
        std::vector<LanePair> pairs;
        std::unordered_map<std::size_t, Side> sideOf;
        VerdictMap verdicts;
        std::vector<Lane> lanes;
        std::map<ClipCategory, std::vector<std::string>> orderedBuckets;
        std::map<std::size_t, std::string> keepers;
        std::vector<Stray> strays;
        std::map<std::string, std::int64_t> counters;
        std::vector<std::size_t> createdSolo;
        StereoLanes stereoLanes;
        std::set<std::size_t> harmonized;
        std::vector<std::vector<EntityID<Clip>>> takeMembers;
        std::unordered_map<EntityID<Clip>, std::size_t> takeIndex;

    private:
        // Stores the verdict again with `tag` (none for an absent or empty one).
        void retag(const EntityID<Clip>& id, const std::optional<std::string>& tag);
        ClipCategory rankingCategory(std::size_t lane) const;
        void renameLane(std::size_t lane, const std::string& to, const std::string& why);
        // A lane whose clips carry no subcategory and whose name is ours for one of its category's ("Sync
        // Dialogue 2"): its clips of that category take it, so the track keeps its name and colour.
        void adoptNamedSubcategory(std::size_t lane, const ProductTrackNames& ours);

        void placeFromStereoPair(const Stray& stray);
        void placeOnBucketTracks(const std::vector<Stray>& group);
        void append(const PlacedClip& placed, std::size_t toLane);
        bool collides(const PlacedClip& placed, std::size_t lane) const;
        std::size_t audioLaneCount() const;
    };
};

} // namespace kadro
