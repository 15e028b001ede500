/*
 * Answers questions about one snapshot of the track list: a change token over what its headers
 * show, the row a reorder drag points at, and per-track lookups with a default. Sets and the fader
 * map enter the token independently of visiting order.
 */
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackGutterContent.h"

#include "NorviEditorEngine/Views/Timeline/Panes/ContentSignature.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

std::size_t MultiTrackGutterContent::contentSignature() const {
    ContentSignature s;
    s.add(orderVersion).add(cardHeight);
    for (const auto* set : {&selectedTrackIDs, &mutedTrackIDs, &soloedTrackIDs})
        s.addUnordered(*set, std::hash<kadro::Uuid>{});
    s.addUnordered(faderDB, [](const auto& entry) {
        return kadro::hashValues(entry.first, entry.second == 0 ? 0.0f : entry.second);
    });
    // The size goes in ahead of the elements, marking where this list ends and the next begins.
    s.add(trackCategories.size());
    for (const TrackCategory& category : trackCategories)
        s.add(category.name).add(category.color);
    s.add(trackMenuActions.size());
    for (const TrackMenuAction& action : trackMenuActions)
        s.add(action.id);
    for (const Track& track : tracks)
        s.add(track.id)
            .add(track.name)
            .add(track.index)
            .add(track.category.name)
            .add(track.category.color)
            .add(channelCount(track));
    return s.value();
}

std::optional<ReorderDrag> MultiTrackGutterContent::reorderTarget(const std::optional<ReorderDrag>& recorded,
                                                                  int sourceIndex,
                                                                  double translationY) const {
    const double offset = std::round(translationY / cardHeight);
    // Tested after the division: a zero height gives infinity or NaN, which must not reach the int
    // cast.
    if (!(cardHeight > 0) || !std::isfinite(offset) || tracks.empty()) return recorded;
    // With 96-point rows and 4 tracks, row 1 moved by 150 rounds to 2 rows and lands on 3; moved
    // by 400 it reaches 5 and clamps to 3.
    const int target = int(std::clamp(double(sourceIndex) + offset, 0.0, double(tracks.size()) - 1));
    if (!recorded) return ReorderDrag{sourceIndex, target};
    return ReorderDrag{recorded->source, target};
}

std::optional<std::int64_t> MultiTrackGutterContent::channelCount(const Track& track) {
    if (track.clips.empty()) return std::nullopt;
    return track.clips.front().model.channelCount;
}

float MultiTrackGutterContent::faderDBOf(const Track& track) const {
    const auto found = faderDB.find(track.id);
    return found == faderDB.end() ? 0.0f : found->second;
}

} // namespace norvi::editor
