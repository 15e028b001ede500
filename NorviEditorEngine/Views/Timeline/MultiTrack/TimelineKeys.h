#pragma once

#include "NorviEditorEngine/Models/Timeline/TimelineKeyBindings.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineKeyMonitor.h"

#include <memory>
#include <optional>
#include <unordered_map>

class QKeyEvent;

namespace norvi::editor {

// The timeline's key bindings and, while installed, the application-wide monitor of key presses.
class TimelineKeys {
public:
    void setBindings(const TimelineKeyBindings& bindings);
    // The action bound to the press; a combination several actions share goes to the first declared.
    std::optional<TimelineShortcut> actionFor(const QKeyEvent& event) const;

    // Installs the monitor unless one is installed.
    void install(TimelineKeyMonitor::Handler handle);
    void remove();
    bool isInstalled() const noexcept { return monitor_ != nullptr; }

private:
    std::unordered_map<KeyShortcut, TimelineShortcut> actions_ =
        TimelineKeyBindings::defaultBindings().reverseMap();
    std::unique_ptr<TimelineKeyMonitor> monitor_;
};

} // namespace norvi::editor
