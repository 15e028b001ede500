#pragma once
// Moves clips whose category differs from their track's onto tracks of their own category, created
// as needed (SPEECH 1, SFX 2_L), keeping takes and stereo twins together; names dialogue tracks after
// their scenes and renames source tracks into the same category form. Pure computation on values.
#include "KadroApp/Classification/ProductTrackNames.h"
#include "KadroApp/Classification/TakeBlocks.h"
#include "KadroApp/Reorganisation/StereoPairLanes.h"
#include "KadroShared/Core/Utils/RegularExpression.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/Track.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kadro {

class TimelineReorganizer {
public:
    using ClipTable = std::unordered_map<EntityID<Clip>, Clip>;

    // Phrases that keep a clip and its neighbours on their track, in both passes.
    static constexpr std::array<std::string_view, 3> fadeMarkers{"cross fade", "fade in", "fade out"};

    struct SceneKey {
        std::string scene; // lower-cased
        std::int64_t channelCount = 0;
        bool operator==(const SceneKey&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const SceneKey& k) const noexcept;
    };

    class Planner {
    public:
        struct Lane {
            Track track; // its own clips are ignored while planning
            std::vector<PlacedClip> clips;
        };
        struct Stray {
            PlacedClip placed;
            std::size_t lane = 0; // the lane it leaves
        };
        using StereoLanes = StereoPairLanes<ClipCategory>; // created pairs by category
        using Side = StereoLanes::Side;
        using LanePair = StereoLanes::LanePair;

        Planner(const std::vector<Track>& tracks, ClipTable clips, VerdictMap verdicts,
                std::int64_t sampleRate);

        // Takes the clips of other categories off their tracks; those that stay adopt the track's.
        void collectStrays();
        // Puts every stray on a created lane of its category.
        void placeStrays();
        // The input tracks in order with their remaining clips, then the created lanes.
        std::vector<Track> result() const;

        // The map's verdict, or the unclassified one.
        const ClipVerdict& verdict(const EntityID<Clip>& id) const;

        ClipTable clips;
        std::int64_t sampleRate = 0;
        // Clips whose own evidence is strong enough for a short stray: the sprawl guard holds none back
        // (ContextResolver::strongLeavers).
        std::unordered_set<EntityID<Clip>> unguarded;
        std::vector<TakeBlocks::Block> takes;
        std::unordered_map<EntityID<Clip>, std::size_t> takeOf;
        std::unordered_map<EntityID<Track>, Side> sideOf;
        VerdictMap verdicts;
        std::vector<Lane> lanes;
        std::vector<Stray> strays;
        std::map<ClipCategory, std::int64_t> counters;
        std::vector<std::size_t> createdLanes;
        StereoLanes stereoLanes;
        std::unordered_map<SceneKey, std::vector<std::size_t>, KeyHash> sceneLanes;

    private:
        std::vector<Stray> straysOnLane(std::size_t k) const;
        std::vector<bool> protectedPositions(const std::vector<PlacedClip>& laneClips) const;
        void keepInTrackCategory(std::size_t k);

        void placeFromStereoPair(const Stray& stray);
        void placeOnMonoTracks(const std::vector<Stray>& group);
        bool placeOnSceneLanes(const std::vector<Stray>& group);
        void append(const PlacedClip& placed, std::size_t toLane);
        bool collides(const PlacedClip& placed, std::size_t lane) const;
        std::int64_t nextNumber(ClipCategory category);
        std::size_t newMonoLane(const Stray& stray);
        std::size_t audioLaneCount() const;
        ClipCategory categoryOf(const Stray& stray) const { return verdict(stray.placed.clipID).category; }
    };

    // The clip's "SCENE" value, else the "zSCENE=" entry of its "bext_description" up to CR LF.
    static std::optional<std::string> sceneName(const Clip& of);
    // Each white-space separated word with its first character upper-cased and the rest lower-cased.
    static std::string titleCased(const std::string& text);
    // Display names of dialogue tracks after their most frequent scene ("Int. Kitchen 1", "12 (2)").
    static std::unordered_map<EntityID<Track>, std::string>
    sceneDisplayNames(const std::vector<Track>& tracks, const ClipTable& clips, bool includesOriginalTracks);
    // Source tracks not in category lane form renamed to the next free category name, but for `keeping`.
    static std::vector<Track> renamingOriginalTracks(std::vector<Track> tracks,
                                                     const std::unordered_set<EntityID<Track>>& keeping = {});
    // Source tracks that bear a name this system gives a subcategory of their category ("Sync Dialogue
    // 2") and whose clips carry no other subcategory: nothing read says to rename them.
    static std::unordered_set<EntityID<Track>> namedForTheirSubcategory(const std::vector<Track>& tracks,
                                                                        const VerdictMap& verdicts,
                                                                        const ProductTrackNames& ours);

    // Shared with the subcategory pass.
    static bool containsFadeMarker(std::string_view clipName);
    // "SPEECH", "MUSIC 3", "SFX 2_R": a category word, an optional number, an optional side.
    static const RegularExpression& categoryLaneName();
    // The category word of created lanes: the raw value in upper case.
    static std::string categoryWord(ClipCategory category);
    // A track that a pass creates: audio, auto-created, a fresh identity, `name` as Pro Tools name.
    static Track createdTrack(const std::string& name, ClipCategory category, std::int64_t channelCount);
    // Both sides of a created stereo pair ("_L", "_R"), sharing "sp-A-(A+1)" for A audio lanes before it.
    static std::pair<Track, Track> createdPair(const std::string& base, ClipCategory category,
                                               std::int64_t channelCount, std::size_t audioLanesBefore);
};

} // namespace kadro
