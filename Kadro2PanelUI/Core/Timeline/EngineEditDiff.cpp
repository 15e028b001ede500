#include "Kadro2PanelUI/Core/Timeline/EngineEditDiff.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace kadro {

namespace editor = norvi::editor;

namespace {

// Where a clip lies in one snapshot; `order` numbers the distinct clips in lane, then clip order.
struct Place {
    Uuid laneID;
    const editor::TrackClip* clip;
    std::size_t order;
};

std::unordered_map<Uuid, Place> places(const std::vector<editor::Track>& in) {
    std::unordered_map<Uuid, Place> index;
    for (const auto& lane : in)
        for (const auto& clip : lane.clips)
            if (!index.contains(clip.id)) index.emplace(clip.id, Place{lane.id, &clip, index.size()});
    return index;
}

bool retimed(const editor::TrackClip& a, const editor::TrackClip& b) {
    return EngineEditDiff::differ(a.startTime, b.startTime) || EngineEditDiff::differ(a.duration, b.duration) ||
           EngineEditDiff::differ(a.sourceStart, b.sourceStart);
}

std::vector<Uuid> surviving(const std::vector<editor::Track>& lanes, const std::unordered_set<Uuid>& in) {
    std::vector<Uuid> out;
    for (const auto& lane : lanes)
        if (in.contains(lane.id)) out.push_back(lane.id);
    return out;
}

std::unordered_set<Uuid> laneIDs(const std::vector<editor::Track>& lanes) {
    std::unordered_set<Uuid> out;
    for (const auto& lane : lanes) out.insert(lane.id);
    return out;
}

} // namespace

std::vector<EngineEdit> EngineEditDiff::edits(const std::vector<editor::Track>& from,
                                              const std::vector<editor::Track>& to) {
    std::vector<EngineEdit> out;
    const auto before = places(from);
    const auto after = places(to);
    std::vector<std::pair<Uuid, Place>> earlier(before.begin(), before.end());
    std::sort(earlier.begin(), earlier.end(), [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    for (const auto& [id, place] : earlier) {
        const auto later = after.find(id);
        if (later == after.end()) {
            out.push_back(EngineEdit::clipRemoved(id));
            continue;
        }
        if (place.laneID != later->second.laneID) out.push_back(EngineEdit::clipMoved(id, place.laneID, later->second.laneID));
        if (retimed(*place.clip, *later->second.clip)) out.push_back(EngineEdit::clipTimingChanged(id));
    }

    const auto fromIDs = laneIDs(from);
    const auto toIDs = laneIDs(to);
    for (const auto& lane : from)
        if (!toIDs.contains(lane.id)) out.push_back(EngineEdit::laneRemoved(lane.id));

    const auto oldOrder = surviving(from, toIDs);
    auto newOrder = surviving(to, fromIDs);
    if (oldOrder != newOrder) out.push_back(EngineEdit::laneOrderChanged(std::move(newOrder)));

    std::unordered_map<Uuid, const editor::Track*> earlierLane;
    for (const auto& lane : from) earlierLane.emplace(lane.id, &lane);
    for (const auto& lane : to) {
        const auto found = earlierLane.find(lane.id);
        if (found == earlierLane.end()) continue;
        if (found->second->name != lane.name) out.push_back(EngineEdit::laneRenamed(lane.id, lane.name));
        if (!(found->second->category == lane.category)) out.push_back(EngineEdit::laneCategoryChanged(lane.id));
    }
    return out;
}

} // namespace kadro
