#pragma once
// The visualiser's keyboard shortcuts, read-only, grouped as the catalogue groups them.
#include "Kadro2PanelUI/Views/Settings/SettingsPane.h"

namespace kadro {

class ShortcutsPage final : public SettingsPane {
public:
    static constexpr const char* footnote =
        "These keys work in the visualizer while the timeline has the keyboard. Undo, Redo and the Timeline "
        "menu's shortcuts are in the menu bar.";

    explicit ShortcutsPage(QWidget* parent = nullptr);
};

} // namespace kadro
