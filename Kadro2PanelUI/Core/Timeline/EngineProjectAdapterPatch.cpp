// The in-place road of EngineProjectAdapter: clips moved between the lanes the engine has, clips and
// lanes the plan no longer lists removed, categories and the lane order set, so that lanes keep their
// audio, mute, solo and faders. Anything it cannot reach in place (retimed or relinked clips, a new clip
// on a kept lane, more than 64 clip edits, a refused move) is answered with a rebuild.
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"

#include "Kadro2PanelUI/Core/Timeline/EngineEditDiff.h"

namespace kadro {

namespace editor = norvi::editor;

namespace {

constexpr std::size_t maximumClipEdits = 64;

// Returns a copy, so the value outlives a later erase of its entry. Two absent values compare
// equal, which isMisplaced relies on.
template <class Map, class Key> auto valueOf(const Map& map, const Key& key) -> std::optional<typename Map::mapped_type> {
    const auto found = map.find(key);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

// Compares what the patch has no in-place edit for: times and source file. A mismatch therefore
// leads to a rebuild. Paths are compared in standardized form, so that two spellings of one path
// can match.
bool agrees(const editor::TrackClip& clip, const EngineTimelinePlan::PlannedClip& planned) {
    return !EngineEditDiff::differ(clip.startTime, planned.startTime) &&
           !EngineEditDiff::differ(clip.duration, planned.duration) &&
           !EngineEditDiff::differ(clip.sourceStart, planned.sourceStart) &&
           editor::MultiTrackEngine::standardizedPath(clip.sourceURL) ==
               editor::MultiTrackEngine::standardizedPath(planned.fileURL);
}

} // namespace

// The working maps of one patch, built from the engine's lanes and the plan.
class EngineProjectAdapter::Patch {
public:
    // Snapshots the clips before any edit. The map is not updated later, so it answers whether the
    // engine had a clip when the patch began, not whether it still has it.
    Patch(EngineProjectAdapter& adapter, const EngineTimelinePlan& plan) : a_(adapter), plan_(plan) {
        for (const auto& lane : engine().tracks())
            for (const auto& clip : lane.clips) clipByID_.emplace(clip.id, clip);
    }

    // The checks that can give up early come before the first engine edit, so a refusal there
    // leaves the lanes as they were. After that, each exit goes through finish.
    PatchResult run() {
        if (!timingsAgree()) return {};
        buildMaps();
        if (!newClipsWait()) return {};
        countEdits();
        // Ten misplaced and 54 doomed clips make 64 and are still patched; one more and the lanes
        // are rebuilt.
        if (misplacedCount_ + doomed_.size() > maximumClipEdits) return {};
        // Read before the edits and kept as tracks, not lanes, because a removed lane's id is of
        // no use for the lane that replaces it. Both sets are handed on only when lanes have to be
        // added.
        const TrackSet muted = a_.tracksOf(engine().mutedTrackIDs());
        const TrackSet soloed = a_.tracksOf(engine().soloedTrackIDs());

        // From here on flushEngineEdits returns early, so the patch's own changes are not
        // forwarded to the project as the user's.
        a_.isApplying_ = true;
        setCategories();
        // Moves come before removals, because a lane about to go may still hold clips that the
        // plan puts on a kept lane. Doomed clips go last, so that a kept lane can receive its new
        // clips before it loses the old ones.
        moveClips();
        removeLanes();
        deleteDoomed();
        const Lanes missing = sweepMissing();
        // Catches moves that the engine refused: a kept lane with the wrong clips cannot be
        // repaired here.
        const bool kept = keptLanesHoldTheirClips();
        if (!kept) return finish({});
        // Ordering is left to finishAddingLanes in this case, since the order is complete only
        // once the new lanes exist.
        if (!missing.empty()) return finish({PatchResult::Kind::missingLanes, missing, muted, soloed});
        std::vector<Uuid> order;
        for (const auto& lane : plan_.lanes)
            if (const auto id = valueOf(keptLane_, lane.trackID)) order.push_back(*id);
        engine().reorderTracks(order);
        return finish({a_.engineMatches(plan_) ? PatchResult::Kind::adopted : PatchResult::Kind::rebuild, {}, {}, {}});
    }

private:
    editor::MultiTrackEngine& engine() const { return *a_.engine_; }

    // Has the adapter note the lanes as the patch left them, also when the answer is a rebuild,
    // since the engine has been edited by then.
    PatchResult finish(PatchResult result) {
        a_.noteEngineState();
        return result;
    }

    // Planned clips that the engine does not have are passed over here; newClipsWait judges them.
    bool timingsAgree() const {
        for (const auto& lane : plan_.lanes)
            for (const auto& planned : lane.clips)
                if (const auto clip = clipByID_.find(planned.id); clip != clipByID_.end() && !agrees(clip->second, planned))
                    return false;
        return true;
    }

    // An engine lane is kept when its track is in the plan. If two lanes map to one track, emplace
    // keeps the first, and removeLanes later takes the other away.
    void buildMaps() {
        for (const auto& lane : plan_.lanes) {
            plannedTracks_.insert(lane.trackID);
            for (const auto& clip : lane.clips) plannedTrackOfClip_.emplace(clip.id, lane.trackID);
        }
        for (const auto& lane : engine().tracks()) {
            clipCount_.emplace(lane.id, std::int64_t(lane.clips.size()));
            for (const auto& clip : lane.clips) laneOfClip_.emplace(clip.id, lane.id);
            const auto track = valueOf(a_.trackIDByLane_, lane.id);
            if (track && plannedTracks_.contains(*track)) keptLane_.emplace(*track, lane.id);
        }
    }

    // A new clip may only wait for the lane to be added for its track.
    bool newClipsWait() const {
        for (const auto& lane : plan_.lanes)
            for (const auto& clip : lane.clips) {
                if (clipByID_.contains(clip.id)) continue;
                const auto track = valueOf(plannedTrackOfClip_, clip.id);
                // Clips are added only as part of whole new lanes, so a new clip on a lane that
                // already exists cannot be placed by the patch.
                if (!track || keptLane_.contains(*track)) return false;
            }
        return true;
    }

    // A clip the plan does not list is not misplaced. One whose track has no kept lane is, as long
    // as it is recorded on some lane: it cannot be moved, and sweepMissing deletes it so that it
    // returns with the added lane.
    bool isMisplaced(const Uuid& clip) const {
        const auto track = valueOf(plannedTrackOfClip_, clip);
        if (!track) return false;
        return valueOf(laneOfClip_, clip) != valueOf(keptLane_, *track);
    }

    void countEdits() {
        std::unordered_set<Uuid> keptLanes;
        for (const auto& [track, lane] : keptLane_) keptLanes.insert(lane);
        for (const auto& lane : plan_.lanes)
            for (const auto& clip : lane.clips)
                if (clipByID_.contains(clip.id) && isMisplaced(clip.id)) ++misplacedCount_;
        // Unplanned clips on lanes that are not kept are left out, because they go with their lane
        // and cost no edit of their own. Both maps were filled from the same engine lanes, so `at`
        // finds an entry.
        for (const auto& [id, clip] : clipByID_)
            if (!plannedTrackOfClip_.contains(id) && keptLanes.contains(laneOfClip_.at(id))) doomed_.push_back(id);
    }

    void setCategories() {
        std::unordered_map<Uuid, editor::TrackCategory> laneCategory;
        for (const auto& lane : engine().tracks()) laneCategory.emplace(lane.id, lane.category);
        std::vector<std::pair<Uuid, editor::TrackCategory>> changes;
        for (const auto& lane : plan_.lanes) {
            const auto kept = valueOf(keptLane_, lane.trackID);
            if (!kept) continue;
            const auto current = valueOf(laneCategory, *kept);
            if (!current || !(*current == lane.category)) changes.emplace_back(*kept, lane.category);
        }
        // Leaves the lane selection untouched when no category differs.
        if (changes.empty()) return;
        a_.withLaneSelectionAside([&] {
            for (const auto& [lane, category] : changes) engine().setTrackCategory(lane, category);
        });
    }

    // Works in passes, because one move can make room for another. With X{a} and Y{b, c}, a bound
    // for Y and b for X, a waits at first as the last clip of X; once b has arrived on X, a can
    // leave.
    void moveClips() {
        std::vector<Uuid> pending;
        for (const auto& lane : plan_.lanes)
            for (const auto& clip : lane.clips)
                if (isMisplaced(clip.id)) pending.push_back(clip.id);
        bool mayEmptyLane = false;
        while (!pending.empty()) {
            const bool movedAny = movePass(pending, mayEmptyLane);
            std::erase_if(pending, [&](const Uuid& id) { return !isMisplaced(id); });
            // A pass may empty kept lanes only after a careful one moved nothing, and any success
            // returns to the careful kind. The loop ends when even the permissive pass moves
            // nothing.
            if (movedAny) mayEmptyLane = false;
            else if (!mayEmptyLane) mayEmptyLane = true;
            else break;
        }
    }

    bool movePass(const std::vector<Uuid>& pending, bool mayEmptyLane) {
        std::unordered_set<Uuid> keptSet;
        for (const auto& [track, lane] : keptLane_) keptSet.insert(lane);
        bool movedAny = false;
        for (const auto& id : pending) {
            const auto track = valueOf(plannedTrackOfClip_, id);
            const auto target = track ? valueOf(keptLane_, *track) : std::nullopt;
            const auto current = valueOf(laneOfClip_, id);
            if (!target || !current || *current == *target) continue;
            // Taking the last clip would make the engine drop the lane, and its audio, mute, solo
            // and faders with it. A plain swap, X{a} and Y{b}, cannot avoid that: one lane is
            // emptied and added again later.
            if (!mayEmptyLane && valueOf(clipCount_, *current) == 1 && keptSet.contains(*current)) continue;
            // A refused clip stays pending and is tried again in later passes; if it never moves,
            // the lane check in run sees it.
            if (!engine().moveClip(id, *target)) continue;
            // The maps are kept in step by hand, so the next clip in this pass is judged by the
            // new positions and counts.
            laneOfClip_[id] = *target;
            ++clipCount_[*target];
            if (const auto left = countDown(*current); left == 0) forgetKeptLane(*current);
            movedAny = true;
        }
        return movedAny;
    }

    // One clip fewer on `lane` (from 1 when unknown); the count left.
    std::int64_t countDown(const Uuid& lane) {
        const auto found = clipCount_.find(lane);
        const std::int64_t left = (found == clipCount_.end() ? 1 : found->second) - 1;
        clipCount_[lane] = left;
        return left;
    }

    // The engine removed the emptied lane: its track has no kept lane any more.
    void forgetKeptLane(const Uuid& lane) {
        for (auto it = keptLane_.begin(); it != keptLane_.end(); ++it)
            if (it->second == lane) {
                // The erase invalidates the iterator, so the loop must end here. A lane that was
                // not kept matches no entry and changes nothing.
                keptLane_.erase(it);
                return;
            }
    }

    void removeLanes() {
        std::unordered_set<Uuid> kept;
        for (const auto& [track, lane] : keptLane_) kept.insert(lane);
        // The ids are collected first, because removing a track while walking the engine's lanes
        // would change the list under the loop.
        std::vector<Uuid> doomedLanes;
        for (const auto& lane : engine().tracks())
            if (!kept.contains(lane.id)) doomedLanes.push_back(lane.id);
        for (const auto& id : doomedLanes) engine().removeTrack(id);
    }

    void deleteClip(const Uuid& id) {
        engine().deleteClip(id);
        // Must precede the erase, which drops the record of the lane the clip was on.
        if (const auto lane = valueOf(laneOfClip_, id)) countDown(*lane);
        laneOfClip_.erase(id);
    }

    void deleteDoomed() {
        for (const auto& id : doomed_) deleteClip(id);
    }

    // Planned lanes without a kept lane; their clips still on live lanes are deleted, to come back with
    // the lanes that will be added.
    Lanes sweepMissing() {
        // Repeats because a deletion can empty a kept lane and so make another planned lane
        // missing. A further round needs a deleted clip, and deleteClip forgets the clip, so the
        // rounds run out.
        for (;;) {
            std::unordered_set<Uuid> live;
            for (const auto& lane : engine().tracks()) live.insert(lane.id);
            // Lanes the engine has dropped since the last look no longer count as kept, which puts
            // their tracks among the missing ones.
            std::erase_if(keptLane_, [&](const auto& entry) { return !live.contains(entry.second); });
            Lanes missing;
            for (const auto& lane : plan_.lanes)
                if (!keptLane_.contains(lane.trackID)) missing.push_back(lane);
            bool deleted = false;
            // The test against the live lanes is needed because removeLanes does not clear the
            // records of the clips that went with a lane.
            for (const auto& lane : missing)
                for (const auto& clip : lane.clips)
                    if (const auto on = valueOf(laneOfClip_, clip.id); on && live.contains(*on)) {
                        deleteClip(clip.id);
                        deleted = true;
                    }
            if (!deleted) return missing;
        }
    }

    bool keptLanesHoldTheirClips() const {
        std::unordered_map<Uuid, const editor::Track*> byID;
        for (const auto& lane : engine().tracks()) byID.emplace(lane.id, &lane);
        for (const auto& lane : plan_.lanes) {
            const auto kept = valueOf(keptLane_, lane.trackID);
            // A planned lane without a kept one is no failure here; it is already in the missing
            // list.
            if (!kept) continue;
            const auto found = byID.find(*kept);
            if (found == byID.end() || !sameClips(found->second->clips, lane.clips)) return false;
        }
        return true;
    }

    EngineProjectAdapter& a_;
    const EngineTimelinePlan& plan_;
    std::unordered_map<Uuid, editor::TrackClip> clipByID_;
    std::unordered_set<EntityID<Track>> plannedTracks_;
    std::unordered_map<Uuid, EntityID<Track>> plannedTrackOfClip_;
    // Follows moves and single deletions, but not whole lanes removed; check the lane is live
    // before relying on it after removeLanes.
    std::unordered_map<Uuid, Uuid> laneOfClip_;
    std::unordered_map<Uuid, std::int64_t> clipCount_;
    // Filled once by buildMaps; afterwards entries are only taken out, as lanes empty or vanish.
    std::unordered_map<EntityID<Track>, Uuid> keptLane_;
    std::size_t misplacedCount_ = 0;
    std::vector<Uuid> doomed_;
};

// The patch lives for this one call. It holds references to the adapter and the plan, so it must
// not outlast them.
EngineProjectAdapter::PatchResult EngineProjectAdapter::patchEngine(const EngineTimelinePlan& next) {
    return Patch(*this, next).run();
}

} // namespace kadro
