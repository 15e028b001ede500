// The return road of EngineProjectAdapter: the user's edits of the engine's lanes, found by diffing
// against the lanes the adapter last left, become project manager operations (one undo step each);
// the reconcile that follows takes back from the engine whatever the project did not take.
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"

#include "Kadro2PanelUI/Core/Timeline/EngineEditDiff.h"

#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace editor = norvi::editor;

void EngineProjectAdapter::scheduleEngineFlush() {
    postOnce(&EngineProjectAdapter::isEngineFlushScheduled_, &EngineProjectAdapter::flushEngineEdits);
}

void EngineProjectAdapter::flushEngineEdits() {
    // While the adapter itself is changing the engine, or a rebuild task is held, the differences
    // are its own work. Forwarding them would, for instance, turn the clearing of the lanes in a
    // rebuild into deletions of project tracks.
    if (isApplying_ || rebuildTask_) return;
    auto current = engine_->tracks();
    const auto edits = EngineEditDiff::edits(lastEngineTracks_, current);
    // The baseline advances before anything is forwarded, so the same edits are not found again by
    // the next flush. The old lanes live on in `before`, the one place where a removed lane and
    // its clips can still be looked up.
    const auto before = std::exchange(lastEngineTracks_, std::move(current));
    if (edits.empty()) return;
    Log::general().debug("[Timeline] Engine edits: " + std::to_string(edits.size()));
    // While the original is showing, edits are dropped here, yet the reconcile below still runs
    // for them.
    if (!projectManager_.isShowingOriginal()) forward(edits, before);
    reconcile();
}

void EngineProjectAdapter::forward(const std::vector<EngineEdit>& edits, const std::vector<editor::Track>& before) {
    if (!projectManager_.project()) return;
    // A copy, because the operations below go to the manager whose project this is; the log then
    // takes its track names from the state before the edits.
    const Project project = *projectManager_.project();
    forwardClipMoves(edits, project);
    forwardLaneDeletions(edits, before);
    forwardRenames(edits);
    std::vector<Uuid> beforeOrder;
    for (const auto& lane : before) beforeOrder.push_back(lane.id);
    for (const auto& edit : edits)
        if (edit.kind == EngineEdit::Kind::laneOrderChanged) forwardReorder(edit.order, beforeOrder);
}

// Clips bound for the same lane go out in one call. With a and b dropped on lane X and c on lane
// Y, the manager gets two moves, {a, b} and {c}, in the order in which the edits first name the
// lanes.
void EngineProjectAdapter::forwardClipMoves(const std::vector<EngineEdit>& edits, const Project& project) {
    // Keeps the lanes in first-seen order, which the unordered map below does not.
    std::vector<Uuid> destinations;
    std::unordered_map<Uuid, ProjectEditor::ClipIDs> moves;
    for (const auto& edit : edits) {
        if (edit.kind != EngineEdit::Kind::clipMoved) continue;
        auto [entry, isNew] = moves.try_emplace(edit.toLane);
        if (isNew) destinations.push_back(edit.toLane);
        // Without a group callback a clip moves alone; with one, its whole group goes to the same
        // destination.
        const auto group = clipGroup ? clipGroup(edit.clipID) : std::vector<Uuid>{edit.clipID};
        for (const auto& id : group) {
            const EntityID<Clip> clip{id};
            // Two edited clips may belong to one group, so an id already collected for this lane
            // is not added twice.
            if (std::find(entry->second.begin(), entry->second.end(), clip) == entry->second.end())
                entry->second.push_back(clip);
        }
    }
    for (const auto& lane : destinations) {
        const auto track = trackID(lane);
        // A lane that maps to no track cannot be a destination; the reconcile after the forwarding
        // deals with the clips dropped there.
        if (!track) continue;
        const auto& clips = moves[lane];
        const bool done = projectManager_.moveClips(clips, *track);
        const auto target = project.track(*track);
        Log::general().info("[Timeline] Move of " + std::to_string(clips.size()) + " clip(s) to " +
                            Log::quoted(target ? target->name : "?") + ": " + (done ? "done" : "refused"));
    }
}

// A vanished lane means deleted tracks only if it held clips and they were all removed with it. If
// lane X held a and b, and a was removed while b moved to lane Y, X merely ran empty and its track
// stays.
void EngineProjectAdapter::forwardLaneDeletions(const std::vector<EngineEdit>& edits,
                                                const std::vector<editor::Track>& before) {
    std::unordered_set<Uuid> removed;
    for (const auto& edit : edits)
        if (edit.kind == EngineEdit::Kind::clipRemoved) removed.insert(edit.clipID);
    ProjectEditor::TrackIDs doomed;
    for (const auto& edit : edits) {
        if (edit.kind != EngineEdit::Kind::laneRemoved) continue;
        const auto lane = std::find_if(before.begin(), before.end(), [&](const auto& l) { return l.id == edit.lane; });
        if (lane == before.end()) continue;
        const auto track = trackID(lane->id);
        // The test for empty lanes is needed here, since all_of below is true for a lane without
        // clips and would delete its track.
        if (!track || lane->clips.empty()) continue;
        const bool wentWithItsClips = std::all_of(lane->clips.begin(), lane->clips.end(),
                                                  [&](const auto& clip) { return removed.contains(clip.id); });
        if (!wentWithItsClips) continue;
        // One lane can stand for several tracks, which go together; the set absorbs repeats.
        for (const auto& member : members(*track)) doomed.insert(member);
    }
    // One call for all doomed tracks, so that deleting several lanes at once is a single
    // operation.
    if (!doomed.empty()) projectManager_.deleteTracks(doomed);
}

void EngineProjectAdapter::forwardRenames(const std::vector<EngineEdit>& edits) {
    ProjectEditor::TrackNames names;
    for (const auto& edit : edits) {
        if (edit.kind != EngineEdit::Kind::laneRenamed) continue;
        const auto track = trackID(edit.lane);
        if (!track) continue;
        names[*track] = edit.name;
        // Recorded against the lane just as the rebuild records the names it gives, because the
        // lane already shows this name.
        pushedNames_[edit.lane] = edit.name;
    }
    if (!names.empty()) projectManager_.renameTracks(names);
}

// The tracks that the planned lane of this track stands for. Without a plan, or without a lane for
// the track, the answer is the track alone, so callers need no special case.
std::vector<EntityID<Track>> EngineProjectAdapter::members(const EntityID<Track>& of) const {
    if (plan())
        for (const auto& lane : plan()->lanes)
            if (lane.trackID == of) return lane.members;
    return {of};
}

// Turns the new lane order into a block of tracks and an index to insert them at. Lanes that went
// in the same flush are first dropped from the old order, so a deletion does not read as a
// reorder.
void EngineProjectAdapter::forwardReorder(const std::vector<Uuid>& order, const std::vector<Uuid>& before) {
    if (!projectManager_.project()) return;
    // Taken afresh rather than handed down from forward, because the moves and deletions forwarded
    // just before may have changed the track list that the index below refers to.
    const Project project = *projectManager_.project();
    const std::unordered_set<Uuid> present(order.begin(), order.end());
    std::vector<Uuid> old;
    for (const auto& id : before)
        if (present.contains(id)) old.push_back(id);
    const auto block = movedBlock(old, order, engine_->selectedTrackIDs());
    if (!block) {
        Log::general().info("[Timeline] Reorder not understood as one block; putting the lanes back.");
        return;
    }
    ProjectEditor::TrackIDs moved;
    for (const auto& lane : *block)
        if (const auto track = trackID(lane))
            for (const auto& member : members(*track)) moved.insert(member);
    if (moved.empty()) return;
    const std::unordered_set<Uuid> inBlock(block->begin(), block->end());
    std::optional<Uuid> anchorLane;
    // Searches from the end for the last lane of the block; the lane right after it is the anchor.
    // In the order A C D B with the block C D, the search stops at D and the anchor is B.
    for (std::size_t i = order.size(); i-- > 0;)
        if (inBlock.contains(order[i])) {
            if (i + 1 < order.size()) anchorLane = order[i + 1];
            break;
        }
    // The index counts in the list that still contains the moved tracks. Moving A in front of D in
    // A B C D gives 3, not 2. If the block stands last, or the anchor lane has no track, the end
    // of the list is used.
    std::int64_t destination = std::int64_t(project.tracks.size());
    if (const auto anchor = anchorLane ? trackID(*anchorLane) : std::nullopt)
        for (std::size_t i = 0; i < project.tracks.size(); ++i)
            if (project.tracks[i].id == *anchor) {
                destination = std::int64_t(i);
                break;
            }
    projectManager_.moveTracks(moved, destination);
}

} // namespace kadro
