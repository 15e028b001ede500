// Lane reordering of MultiTrackEngine.
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace norvi::editor {

namespace {

// Compares length and ids only; a lane whose name or clips differ still counts as the same.
bool sameOrder(const std::vector<Track>& a, const std::vector<Track>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Track& x, const Track& y) { return x.id == y.id; });
}

std::string joinedNames(const std::vector<Track>& lanes) {
    std::string out;
    for (const auto& lane : lanes)
        out += (out.empty() ? "" : "|") + lane.name;
    return out;
}

// Keeps from + by within 0 and last: from 2 by -5 gives 0. When the sum overflows there is no
// value to clamp, so the sign of the step picks the end.
std::int64_t clampedPosition(std::int64_t from, std::int64_t by, std::int64_t last) {
    const std::int64_t to = kadro::checkedAdd(from, by).value_or(by < 0 ? 0 : last);
    return std::clamp<std::int64_t>(to, 0, last);
}

} // namespace

// An order equal to the present one is dropped here, so it raises no version and reaches no
// subscriber. Callers pass the same lanes rearranged, which is why the peaks can be kept.
void MultiTrackEngine::commitOrder(std::vector<Track> order) {
    if (sameOrder(order, tracks())) return;
    ++orderVersion_;
    assignTracks(std::move(order), Peaks::keep);
    handOverLanes();
}

void MultiTrackEngine::moveTrack(const kadro::Uuid& id, std::int64_t by) {
    const auto& lanes = tracks();
    const auto lane = std::find_if(lanes.begin(), lanes.end(), [&](const Track& t) { return t.id == id; });
    const bool inSelection = selectedTrackIDs().contains(id);
    laneSelection_.selDump("moveTrack(" + (lane == lanes.end() ? std::string("?") : lane->name) + ", by: " +
                           std::to_string(by) + ") inSelection=" + (inSelection ? "true" : "false"));
    // A lane that is part of a larger selection moves the whole selection instead.
    if (selectedTrackIDs().size() > 1 && inSelection) return moveSelection(by);
    if (lane == lanes.end()) return;
    const auto from = std::int64_t(lane - lanes.begin());
    // The target counts places in the list without the lane. In A B C D, moving A by 2 gives 2,
    // and inserting there into B C D yields B C A D.
    const auto to = clampedPosition(from, by, std::int64_t(lanes.size()) - 1);
    if (to == from) return;
    ++orderVersion_;
    auto next = lanes;
    Track moved = std::move(next[std::size_t(from)]);
    next.erase(next.begin() + from);
    // Subscribers see the list once without the lane; no lane's clips change, so neither do the peaks.
    assignTracks(next, Peaks::keep);
    next = tracks();
    next.insert(next.begin() + to, std::move(moved));
    assignTracks(std::move(next), Peaks::keep);
    handOverLanes();
}

// Gathers the selected lanes into one block, even when they were apart, and shifts it from the
// place of the topmost. With B and D selected in A B C D E, a step of 1 inserts at 2 in A C E and
// gives A C B D E.
void MultiTrackEngine::moveSelection(std::int64_t by) {
    if (by == 0) return;
    std::vector<Track> block;
    std::vector<Track> rest;
    std::optional<std::int64_t> top;
    for (std::size_t i = 0; i < tracks().size(); ++i) {
        const auto& track = tracks()[i];
        const bool selected = selectedTrackIDs().contains(track.id);
        // No selected lane comes before this one, so its index is the same in the list of
        // unselected lanes.
        if (selected && !top) top = std::int64_t(i);
        (selected ? block : rest).push_back(track);
    }
    if (!top) return;
    // The upper bound is the size itself, not the last index, because the block may go behind the
    // final lane.
    const auto insertAt = clampedPosition(*top, by, std::int64_t(rest.size()));
    auto order = rest;
    order.insert(order.begin() + insertAt, block.begin(), block.end());
    laneSelection_.selLog().notice("moveSelection by=" + std::to_string(by) + " top=" + std::to_string(*top) +
                                   " insertAt=" + std::to_string(insertAt) + " before=[" +
                                   joinedNames(tracks()) + "] after=[" + joinedNames(order) + "]");
    commitOrder(std::move(order));
}

// Lanes named in the list come first in its order, the others follow, and ids of no lane are
// ignored: A B C D with C, A becomes C A B D.
void MultiTrackEngine::reorderTracks(const std::vector<kadro::Uuid>& to) {
    std::unordered_map<kadro::Uuid, std::int64_t> position;
    for (std::size_t i = 0; i < to.size(); ++i)
        position.emplace(to[i], std::int64_t(i)); // an id named twice keeps its first place
    const auto& lanes = tracks();
    std::vector<std::size_t> order(lanes.size());
    std::iota(order.begin(), order.end(), 0);
    const auto key = [&](std::size_t i) {
        const auto found = position.find(lanes[i].id);
        return found == position.end() ? std::numeric_limits<std::int64_t>::max() : found->second;
    };
    // Unnamed lanes share the largest key, so only a stable sort keeps them in their present
    // order. Sorting indices avoids moving whole lanes about.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    std::vector<Track> next;
    next.reserve(lanes.size());
    for (const auto i : order)
        next.push_back(lanes[i]);
    commitOrder(std::move(next));
}

} // namespace norvi::editor
