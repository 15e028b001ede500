#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace norvi::editor {

// The actions of the multi-lane timeline that keys can trigger.
enum class TimelineShortcut {
    playPause,
    stop,
    goToStart,
    goToEnd,
    nudgeBackward,
    nudgeForward,
    deleteClip,
    splitAtPlayhead,
    trimLeadingSilence,
    trimTrailingSilence,
    addMarker,
    nextMarker,
    previousMarker,
    deleteNearestMarker,
    toggleFollow,
    toggleLoop,
    zoomIn,
    zoomOut,
    zoomToSelection,
    verticalZoomIn,
    verticalZoomOut,
    clearSelection,
    soloSelection,
    toggleSnap,
};

// What the actions are, named and grouped for display.
struct TimelineShortcuts {
    enum class Category { transport, clipEditing, markers, viewAndSelection };

    static const std::array<TimelineShortcut, 24>& allCases();
    static const std::array<Category, 4>& allCategories();
    // The case name, and back (exact spelling only).
    static std::string rawValue(TimelineShortcut shortcut);
    static std::optional<TimelineShortcut> fromRawValue(std::string_view raw);
    static std::string rawValue(Category category);
    static std::optional<Category> categoryFromRawValue(std::string_view raw);
    static std::string title(TimelineShortcut shortcut);
    static std::string title(Category category);
    static Category category(TimelineShortcut shortcut);
};

} // namespace norvi::editor
