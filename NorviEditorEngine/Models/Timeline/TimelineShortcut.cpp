/*
 * Keeps the names, titles and categories of the timeline actions in two constant tables and
 * answers lookups from them. Going from an enum value to its text is a direct index into a table,
 * so the row order has to follow the enum order. Going from text back to a value is a linear scan
 * that yields nothing when no row matches. The action list is itself built from the table, while
 * the category list is written out by hand.
 */
#include "NorviEditorEngine/Models/Timeline/TimelineShortcut.h"

#include <algorithm>

namespace norvi::editor {

namespace {

using Category = TimelineShortcuts::Category;

// The texts are plain pointers to string literals, which lets the whole table be a compile-time
// constant. The public functions copy them into a std::string on return.
struct ShortcutRow {
    TimelineShortcut action;
    const char* raw;
    const char* title;
    Category category;
};

// Row i must describe the action whose enum value is i, because rowOf indexes without comparing.
// For example deleteClip has value 6 and sits in the seventh row. Inserting an action in the
// middle of the enum means inserting its row at the same place and raising the array sizes here
// and in allCases. Too few rows would still compile and leave zeroed rows with null texts at the
// end.
constexpr std::array<ShortcutRow, 24> shortcutRows{{
    {TimelineShortcut::playPause, "playPause", "Play / Pause", Category::transport},
    {TimelineShortcut::stop, "stop", "Stop", Category::transport},
    {TimelineShortcut::goToStart, "goToStart", "Go to start", Category::transport},
    {TimelineShortcut::goToEnd, "goToEnd", "Go to end", Category::transport},
    {TimelineShortcut::nudgeBackward, "nudgeBackward", "Nudge backward", Category::transport},
    {TimelineShortcut::nudgeForward, "nudgeForward", "Nudge forward", Category::transport},
    {TimelineShortcut::deleteClip, "deleteClip", "Delete selection", Category::clipEditing},
    {TimelineShortcut::splitAtPlayhead, "splitAtPlayhead", "Split at playhead", Category::clipEditing},
    {TimelineShortcut::trimLeadingSilence, "trimLeadingSilence", "Trim leading silence",
     Category::clipEditing},
    {TimelineShortcut::trimTrailingSilence, "trimTrailingSilence", "Trim trailing silence",
     Category::clipEditing},
    {TimelineShortcut::addMarker, "addMarker", "Add marker", Category::markers},
    {TimelineShortcut::nextMarker, "nextMarker", "Next marker", Category::markers},
    {TimelineShortcut::previousMarker, "previousMarker", "Previous marker", Category::markers},
    {TimelineShortcut::deleteNearestMarker, "deleteNearestMarker", "Delete nearest marker",
     Category::markers},
    {TimelineShortcut::toggleFollow, "toggleFollow", "Toggle follow playhead", Category::viewAndSelection},
    {TimelineShortcut::toggleLoop, "toggleLoop", "Toggle loop", Category::viewAndSelection},
    {TimelineShortcut::zoomIn, "zoomIn", "Zoom in", Category::viewAndSelection},
    {TimelineShortcut::zoomOut, "zoomOut", "Zoom out", Category::viewAndSelection},
    {TimelineShortcut::zoomToSelection, "zoomToSelection", "Zoom to selection", Category::viewAndSelection},
    {TimelineShortcut::verticalZoomIn, "verticalZoomIn", "Vertical zoom in", Category::viewAndSelection},
    {TimelineShortcut::verticalZoomOut, "verticalZoomOut", "Vertical zoom out", Category::viewAndSelection},
    {TimelineShortcut::clearSelection, "clearSelection", "Clear selection", Category::viewAndSelection},
    {TimelineShortcut::soloSelection, "soloSelection", "Solo selected tracks", Category::viewAndSelection},
    {TimelineShortcut::toggleSnap, "toggleSnap", "Toggle snap to grid", Category::viewAndSelection},
}};

// Same scheme as ShortcutRow, for the headings the actions are grouped under.
struct CategoryRow {
    Category category;
    const char* raw;
    const char* title;
};

// Indexed by enum value too, so the rows stay in the order in which Category declares its cases.
constexpr std::array<CategoryRow, 4> categoryRows{{
    {Category::transport, "transport", "Transport"},
    {Category::clipEditing, "clipEditing", "Clip editing"},
    {Category::markers, "markers", "Markers"},
    {Category::viewAndSelection, "viewAndSelection", "View & selection"},
}};

// No bounds check: the argument must be a declared case, as a value cast from an arbitrary integer
// would read outside the table.
const ShortcutRow& rowOf(TimelineShortcut shortcut) {
    return shortcutRows[std::size_t(shortcut)];
}

const CategoryRow& rowOf(Category category) {
    return categoryRows[std::size_t(category)];
}

} // namespace

// The array is filled once, on the first call, and lives until the program ends, so callers may
// keep the reference. Taking the actions from the rows gives the same order as the enum.
const std::array<TimelineShortcut, 24>& TimelineShortcuts::allCases() {
    static const auto all = [] {
        std::array<TimelineShortcut, 24> out{};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = shortcutRows[i].action;
        return out;
    }();
    return all;
}

// A new category has to be added to this list as well as to categoryRows.
const std::array<Category, 4>& TimelineShortcuts::allCategories() {
    static const std::array<Category, 4> all{Category::transport, Category::clipEditing, Category::markers,
                                             Category::viewAndSelection};
    return all;
}

std::string TimelineShortcuts::rawValue(TimelineShortcut shortcut) {
    return rowOf(shortcut).raw;
}

// The comparison is on the characters, not the pointers, and is case-sensitive: "playPause" is
// found, "PlayPause" and "Play / Pause" are not.
std::optional<TimelineShortcut> TimelineShortcuts::fromRawValue(std::string_view raw) {
    const auto found = std::find_if(shortcutRows.begin(), shortcutRows.end(),
                                    [&](const ShortcutRow& row) { return raw == row.raw; });
    return found == shortcutRows.end() ? std::nullopt : std::optional(found->action);
}

std::string TimelineShortcuts::rawValue(Category category) {
    return rowOf(category).raw;
}

// Matches the raw name and not the title, so "clipEditing" is found but "Clip editing" gives
// nothing.
std::optional<Category> TimelineShortcuts::categoryFromRawValue(std::string_view raw) {
    const auto found = std::find_if(categoryRows.begin(), categoryRows.end(),
                                    [&](const CategoryRow& row) { return raw == row.raw; });
    return found == categoryRows.end() ? std::nullopt : std::optional(found->category);
}

std::string TimelineShortcuts::title(TimelineShortcut shortcut) {
    return rowOf(shortcut).title;
}

std::string TimelineShortcuts::title(Category category) {
    return rowOf(category).title;
}

Category TimelineShortcuts::category(TimelineShortcut shortcut) {
    return rowOf(shortcut).category;
}

} // namespace norvi::editor
