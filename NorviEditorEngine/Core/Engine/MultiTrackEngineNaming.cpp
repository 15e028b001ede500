// Lane naming, categories and regrouping of MultiTrackEngine.
#include "NorviEditorEngine/Core/Engine/LaneNames.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>

namespace norvi::editor {

// Surrounding space is trimmed first. A blank name, an unknown lane or the name it already has
// changes nothing.
void MultiTrackEngine::renameTrack(const kadro::Uuid& id, const std::string& to) {
    const std::string name(kadro::UnicodeText::trimmed(to));
    if (name.empty()) return;
    const auto& lanes = tracks();
    const auto lane = std::find_if(lanes.begin(), lanes.end(), [&](const Track& t) { return t.id == id; });
    if (lane == lanes.end() || lane->name == name) return;
    // The lane's own name is left out, so it cannot clash with itself.
    std::unordered_set<std::string> taken;
    for (const auto& track : lanes)
        if (track.id != id) taken.insert(LaneNames::nameKey(track.name));
    auto next = lanes;
    next[std::size_t(lane - lanes.begin())].name = LaneNames::uniqueTrackName(name, taken);
    assignTracks(std::move(next));
}

// A lane within a selection of two or more takes the whole selection with it; otherwise it changes
// alone. The ids are copied, so the loop does not depend on the live selection.
void MultiTrackEngine::setTrackCategory(const kadro::Uuid& id, const TrackCategory& category) {
    const auto targets =
        selectedTrackIDs().size() >= 2 && selectedTrackIDs().contains(id) ? selectedTrackIDs() : UuidSet{id};
    bool changed = false;
    for (const auto& target : targets) {
        // Read afresh for each target, as the previous pass may have assigned a new list.
        const auto& lanes = tracks();
        const auto lane =
            std::find_if(lanes.begin(), lanes.end(), [&](const Track& t) { return t.id == target; });
        if (lane == lanes.end() || lane->category == category) continue;
        auto next = lanes;
        next[std::size_t(lane - lanes.begin())].category = category;
        assignTracks(std::move(next));
        changed = true;
    }
    if (changed) regroup(targets, category);
}

// Lifts the given lanes out and puts them, in their present order, after the last other lane of
// the category. With A(x) B(y) C(x) D(y), moving B into x gives A C B D. Without such a lane the
// order stays.
void MultiTrackEngine::regroup(const UuidSet& ids, const TrackCategory& into) {
    std::vector<Track> moving;
    std::vector<Track> order;
    for (const auto& track : tracks())
        (ids.contains(track.id) ? moving : order).push_back(track);
    if (order.empty()) return;
    const auto last =
        std::find_if(order.rbegin(), order.rend(), [&](const Track& t) { return t.category == into; });
    if (last == order.rend()) return;
    // The base of a reverse iterator is one past the lane found, so the block goes in behind it.
    order.insert(last.base(), std::make_move_iterator(moving.begin()), std::make_move_iterator(moving.end()));
    commitOrder(std::move(order));
}

} // namespace norvi::editor
