#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineKeys.h"

namespace norvi::editor {

void TimelineKeys::setBindings(const TimelineKeyBindings& bindings) {
    actions_ = bindings.reverseMap();
}

std::optional<TimelineShortcut> TimelineKeys::actionFor(const QKeyEvent& event) const {
    const auto shortcut = KeyShortcut::from(event);
    if (!shortcut) return std::nullopt;
    const auto found = actions_.find(*shortcut);
    if (found == actions_.end()) return std::nullopt;
    return found->second;
}

void TimelineKeys::install(TimelineKeyMonitor::Handler handle) {
    if (!monitor_) monitor_ = std::make_unique<TimelineKeyMonitor>(std::move(handle));
}

void TimelineKeys::remove() {
    monitor_.reset();
}

} // namespace norvi::editor
