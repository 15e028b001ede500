#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace norvi::editor {

// What the track list's corner header shows: "Tracks" with the count, an add button when the host gave
// an add action, and the list's overflow menu. Rebuilt whole by its host; holds no state of its own.
struct TrackListHeaderModel {
    struct MenuItem {
        std::string title; // empty: a separator
        bool isEnabled = true;
        bool isDestructive = false;
        std::function<void()> action;
    };

    std::int64_t trackCount = 0;
    std::int64_t selectedTrackCount = 0;
    bool hasAnyMute = false;
    bool hasAnySolo = false;
    std::function<void()> onAddTrack; // none: no add button and no add item
    std::function<void()> onRemoveSelectedTracks = [] {};
    std::function<void()> onClearAllMutes = [] {};
    std::function<void()> onClearAllSolos = [] {};

    static constexpr double controlSide = 22;

    std::string accessibilityLabel() const;
    std::vector<MenuItem> menuItems() const;
};

} // namespace norvi::editor
