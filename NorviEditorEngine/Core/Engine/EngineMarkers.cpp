/*
 * Edits the engine's marker list by copying it, changing the copy and handing it to set, which
 * stores it and records the previous list for undo. The searches read the live list directly and
 * rely on its time order.
 */
#include "NorviEditorEngine/Core/Engine/EngineMarkers.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

// The list is stored as given, without sorting, so a caller must pass it in time order or nextTime
// and previousTime stop at the wrong marker.
void EngineMarkers::set(std::vector<Marker> list) {
    auto before = engine_.assign(engine_.markers, std::move(list));
    engine_.noteUndoable("Marker", std::nullopt, std::move(before), std::nullopt, std::nullopt, std::nullopt);
}

void EngineMarkers::add(double at) {
    // A negative or NaN time fails the test and becomes 0.
    const double time = std::min(at > 0 ? at : 0.0, engine_.timelineDuration());
    auto list = engine_.markers();
    // Strictly later, so a marker at an occupied time goes after those already there: adding 2 to
    // 1, 2, 5 inserts before 5.
    const auto later = std::find_if(list.begin(), list.end(), [&](const Marker& m) { return m.time > time; });
    list.insert(later, Marker{kadro::Uuid::random(), time, ""});
    set(std::move(list));
}

std::optional<double> EngineMarkers::nextTime(double after) const {
    for (const auto& marker : engine_.markers())
        if (marker.time > after) return marker.time;
    return std::nullopt;
}

std::optional<double> EngineMarkers::previousTime(double before) const {
    for (auto marker = engine_.markers().rbegin(); marker != engine_.markers().rend(); ++marker)
        if (marker->time < before) return marker->time;
    return std::nullopt;
}

void EngineMarkers::removeNearest(double to) {
    if (engine_.markers().empty()) return;
    const Marker* nearest = nullptr;
    // On a tie the earlier marker stays: with markers at 2 and 4, a time of 3 picks 2.
    for (const auto& marker : engine_.markers())
        if (!nearest || std::abs(marker.time - to) < std::abs(nearest->time - to)) nearest = &marker;
    remove(nearest->id);
}

void EngineMarkers::remove(const kadro::Uuid& id) {
    auto list = engine_.markers();
    std::erase_if(list, [&](const Marker& m) { return m.id == id; });
    set(std::move(list));
}

void EngineMarkers::clear() {
    set({});
}

void EngineMarkers::rename(const kadro::Uuid& id, const std::string& to) {
    auto list = engine_.markers();
    const auto found = std::find_if(list.begin(), list.end(), [&](const Marker& m) { return m.id == id; });
    // An unknown id leaves no undo step.
    if (found == list.end()) return;
    found->name = to;
    set(std::move(list));
}

} // namespace norvi::editor
