/*
 * Turns the model's counts, flags and callbacks into a label text and a freshly built list of menu
 * entries.
 */
#include "NorviEditorEngine/Views/Track/TrackListHeaderModel.h"

namespace norvi::editor {

std::string TrackListHeaderModel::accessibilityLabel() const {
    if (trackCount == 1) return "Track list, 1 track";
    return "Track list, " + std::to_string(trackCount) + " tracks";
}

std::vector<TrackListHeaderModel::MenuItem> TrackListHeaderModel::menuItems() const {
    std::vector<MenuItem> items;
    if (onAddTrack) {
        items.push_back({"Add Audio Files\u2026", true, false, onAddTrack});
        // A default item has an empty title, which marks a separator.
        items.push_back({});
    }
    // With nothing selected the entry stays in the list, in the singular and disabled; two
    // selected tracks give the plural.
    items.push_back({selectedTrackCount > 1 ? "Remove Selected Tracks" : "Remove Selected Track",
                     selectedTrackCount > 0, true, onRemoveSelectedTracks});
    items.push_back({});
    items.push_back({"Clear All Mutes", hasAnyMute, false, onClearAllMutes});
    items.push_back({"Clear All Solos", hasAnySolo, false, onClearAllSolos});
    return items;
}

} // namespace norvi::editor
