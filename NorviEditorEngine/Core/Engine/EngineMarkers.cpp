// Timeline markers of MultiTrackEngine.
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

void MultiTrackEngine::setMarkers(std::vector<Marker> list) {
    auto before = assign(markers, std::move(list));
    noteUndoable("Marker", std::nullopt, std::move(before), std::nullopt, std::nullopt, std::nullopt);
}

void MultiTrackEngine::addMarker(double at) {
    const double time = std::min(at > 0 ? at : 0.0, timelineDuration());
    auto list = markers();
    const auto later = std::find_if(list.begin(), list.end(), [&](const Marker& m) { return m.time > time; });
    list.insert(later, Marker{kadro::Uuid::random(), time, ""});
    setMarkers(std::move(list));
}

std::optional<double> MultiTrackEngine::nextMarkerTime(double after) const {
    for (const auto& marker : markers())
        if (marker.time > after) return marker.time;
    return std::nullopt;
}

std::optional<double> MultiTrackEngine::previousMarkerTime(double before) const {
    for (auto marker = markers().rbegin(); marker != markers().rend(); ++marker)
        if (marker->time < before) return marker->time;
    return std::nullopt;
}

void MultiTrackEngine::removeNearestMarker(double to) {
    if (markers().empty()) return;
    const Marker* nearest = nullptr;
    for (const auto& marker : markers())
        if (!nearest || std::abs(marker.time - to) < std::abs(nearest->time - to)) nearest = &marker;
    removeMarker(nearest->id);
}

void MultiTrackEngine::removeMarker(const kadro::Uuid& id) {
    auto list = markers();
    std::erase_if(list, [&](const Marker& m) { return m.id == id; });
    setMarkers(std::move(list));
}

void MultiTrackEngine::clearMarkers() {
    setMarkers({});
}

void MultiTrackEngine::renameMarker(const kadro::Uuid& id, const std::string& to) {
    auto list = markers();
    const auto found = std::find_if(list.begin(), list.end(), [&](const Marker& m) { return m.id == id; });
    if (found == list.end()) return;
    found->name = to;
    setMarkers(std::move(list));
}

} // namespace norvi::editor
