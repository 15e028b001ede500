/*
 * Each click handler reads the published fields, works out the new state, publishes it and then
 * brings the engine's selection into line; the Outcome tells the caller whether the click was
 * consumed here. A drag runs from dragBegan through dragMoved to dragEnded, and a non-empty
 * dropHint marks it as under way, so a move or an end without one does nothing. The fields hold
 * bare clip ids, which can outlive their clips in the engine until prune is called.
 */
#include "Kadro2PanelUI/Core/Timeline/TimelineInteraction.h"

#include <algorithm>

namespace kadro {

TimelineInteraction::TimelineInteraction(std::shared_ptr<norvi::editor::MultiTrackEngine> engine, CanMove canMove)
    : engine_(std::move(engine)), canMove_(std::move(canMove)) {}

void TimelineInteraction::setTool(Tool to) {
    if (to == tool()) return;
    publish(tool, to);
    if (to == Tool::grabber) engine_->clearSelection();
}

TimelineInteraction::Outcome TimelineInteraction::plainClick() {
    // The empty optional is spelled with its type because publish deduces T from both arguments,
    // so a bare std::nullopt would not compile.
    publish(inspectedClipID, std::optional<Uuid>());
    // Counted before the set is emptied, as the count decides the outcome: with 0 or 1 gathered
    // clips the engine's clip is left alone and the click passes on.
    const std::size_t gathered = selectedClipIDs().size();
    publish(selectedClipIDs, std::unordered_set<Uuid>());
    if (gathered < 2) return Outcome::passThrough;
    engine_->selectClip(std::nullopt);
    return Outcome::handled;
}

std::optional<Uuid> TimelineInteraction::firstInEngineOrder(const std::unordered_set<Uuid>& set) const {
    for (const auto& lane : engine_->tracks())
        for (const auto& clip : lane.clips)
            if (set.contains(clip.id)) return clip.id;
    return std::nullopt;
}

TimelineInteraction::Outcome TimelineInteraction::commandClick(const std::optional<norvi::editor::TrackClip>& on) {
    if (!on) return Outcome::passThrough;
    auto set = selectedClipIDs();
    // An empty set first adopts the engine's clip, so the click extends it: with A selected there,
    // a click on B gives {A, B}, and a click on A itself gives an empty set.
    if (set.empty() && engine_->selectedClipID()) set.insert(*engine_->selectedClipID());
    // erase returns the number removed, so 0 means the clip was not in the set and has to be
    // added.
    if (!set.erase(on->id)) set.insert(on->id);
    publish(selectedClipIDs, set);
    const bool clickedIn = set.contains(on->id);
    // The inspector stays on its clip while that is still in the set. Otherwise it goes to the
    // clip just added or, after a removal, to the first one left, which is none for an empty set.
    if (!(inspectedClipID() && set.contains(*inspectedClipID())))
        publish(inspectedClipID, clickedIn ? std::optional<Uuid>(on->id) : firstInEngineOrder(set));
    engine_->clearSelection();
    // Read after clearSelection, so that the test below sees the engine's clip as that call leaves
    // it.
    const auto& selected = engine_->selectedClipID();
    if (set.size() == 1) engine_->selectClip(*set.begin());
    else if (set.empty()) engine_->selectClip(std::nullopt);
    else if (!(selected && set.contains(*selected)))
        engine_->selectClip(clickedIn ? std::optional<Uuid>(on->id) : firstInEngineOrder(set));
    return Outcome::handled;
}

TimelineInteraction::Outcome TimelineInteraction::doubleClick(const std::optional<norvi::editor::TrackClip>& on) {
    if (!on) return Outcome::passThrough;
    publish(selectedClipIDs, std::unordered_set<Uuid>());
    publish(inspectedClipID, std::optional<Uuid>(on->id));
    engine_->selectClip(on->id);
    engine_->selectRange(on->startTime, on->startTime + on->duration);
    engine_->seek(on->startTime);
    return Outcome::handled;
}

void TimelineInteraction::closeInspector() {
    publish(inspectedClipID, std::optional<Uuid>());
    publish(selectedClipIDs, std::unordered_set<Uuid>());
    engine_->selectClip(std::nullopt);
}

void TimelineInteraction::clearClipSelection() {
    closeInspector();
    engine_->clearSelection();
}

void TimelineInteraction::prune() {
    std::unordered_set<Uuid> present;
    for (const auto& lane : engine_->tracks())
        for (const auto& clip : lane.clips) present.insert(clip.id);
    std::unordered_set<Uuid> kept;
    for (const auto& id : selectedClipIDs())
        if (present.contains(id)) kept.insert(id);
    // Published only on a difference, so a prune that drops nothing does not wake the observers.
    if (kept != selectedClipIDs()) publish(selectedClipIDs, std::move(kept));
    if (inspectedClipID() && !present.contains(*inspectedClipID())) publish(inspectedClipID, std::optional<Uuid>());
}

std::vector<Uuid> TimelineInteraction::group(const Uuid& of) const {
    const auto& set = selectedClipIDs();
    // A clip outside the set drags alone: with {A, B} gathered, C gives {C}.
    if (set.size() < 2 || !set.contains(of)) return {of};
    std::vector<Uuid> out;
    for (const auto& lane : engine_->tracks())
        for (const auto& clip : lane.clips)
            if (set.contains(clip.id)) out.push_back(clip.id);
    return out;
}

void TimelineInteraction::dragBegan(const norvi::editor::TrackClip& on) {
    if (tool() == Tool::selector) return;
    draggedGroup_ = group(on.id);
    const std::unordered_set<Uuid> dragged(draggedGroup_.begin(), draggedGroup_.end());
    DropHint hint;
    for (const auto& lane : engine_->tracks()) {
        const bool isSource = std::any_of(lane.clips.begin(), lane.clips.end(),
                                          [&](const auto& clip) { return dragged.contains(clip.id); });
        // Lanes that already hold a dragged clip are ruled out before canMove_ is asked.
        if (!isSource && canMove_(draggedGroup_, lane.id)) hint.compatibleLanes.insert(lane.id);
    }
    publish(dropHint, std::optional<DropHint>(std::move(hint)));
}

void TimelineInteraction::dragMoved(const std::optional<Uuid>& over) {
    // Moves within the same lane stop here, so only a change of lane is published.
    if (!dropHint() || dropHint()->hoveredLane == over) return;
    publish(dropHint, std::optional<DropHint>(DropHint{dropHint()->compatibleLanes, over}));
}

void TimelineInteraction::dragEnded() {
    if (!dropHint()) return;
    draggedGroup_.clear();
    publish(dropHint, std::optional<DropHint>());
}

} // namespace kadro
