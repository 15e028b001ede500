#pragma once
#include "NorviEditorEngine/Models/Timeline/KeyShortcut.h"
#include "NorviEditorEngine/Models/Timeline/TimelineShortcut.h"

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace norvi::editor {

// Which key combination triggers which timeline action; an action without an entry is unbound.
struct TimelineKeyBindings {
    using Map = std::unordered_map<TimelineShortcut, KeyShortcut>;

    // One row of the bindings as shown to the user.
    struct DocumentedShortcut {
        TimelineShortcut action;
        std::string title;
        TimelineShortcuts::Category category;
        KeyShortcut shortcut;
        std::string displayString;
        bool operator==(const DocumentedShortcut&) const = default;
    };

    Map map;

    TimelineKeyBindings() = default;
    explicit TimelineKeyBindings(Map map) : map(std::move(map)) {}

    // Every action bound, no two alike.
    static const TimelineKeyBindings& defaultBindings();

    // A copy where an absent combination unbinds its action and a present one rebinds it.
    TimelineKeyBindings
    overriding(const std::unordered_map<TimelineShortcut, std::optional<KeyShortcut>>& changes) const;
    TimelineKeyBindings disabling(const std::set<TimelineShortcut>& actions) const;
    // The bound actions in declaration order.
    std::vector<DocumentedShortcut> documented() const;
    // A combination shared by several actions goes to the one declared first.
    std::unordered_map<KeyShortcut, TimelineShortcut> reverseMap() const;

    bool operator==(const TimelineKeyBindings&) const = default;
};

} // namespace norvi::editor

template <> struct std::hash<norvi::editor::TimelineKeyBindings::DocumentedShortcut> {
    std::size_t operator()(const norvi::editor::TimelineKeyBindings::DocumentedShortcut& row) const noexcept;
};
