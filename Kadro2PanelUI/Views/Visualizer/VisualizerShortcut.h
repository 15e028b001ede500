#pragma once
// The visualiser's keyboard shortcuts: as the user reads them (groups of key texts and what they do),
// and the action each key-down stands for.
#include "Kadro2PanelUI/Views/Visualizer/VisualizerAction.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerKey.h"

#include <optional>
#include <string>
#include <vector>

namespace kadro {

class VisualizerShortcut {
public:
    // One shortcut; alternative key combinations are separated by " / ".
    struct Entry {
        std::string keys;
        std::string title;
        bool operator==(const Entry&) const = default;
    };
    struct Group {
        std::string section;
        std::vector<Entry> entries;
        bool operator==(const Group&) const = default;
    };

    VisualizerShortcut() = delete;

    // Built once, on first use.
    static const std::vector<Group>& catalogue();
    // Characters first (l, e, shift-s, shift-m, t, r), then key codes; the catalogue plays no part.
    static std::optional<VisualizerAction> action(const VisualizerKey& key);
};

} // namespace kadro
