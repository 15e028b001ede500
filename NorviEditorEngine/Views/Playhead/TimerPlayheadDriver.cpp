/*
 * Drives the playhead by repeating `onTick` on a view timer at a rate taken from the view's
 * screen.
 */
#include "NorviEditorEngine/Views/Playhead/TimerPlayheadDriver.h"

#include <QScreen>

namespace norvi::editor {

TimerPlayheadDriver::TimerPlayheadDriver(QWidget* view, float preferredFPS, kadro::Executor main,
                                         std::shared_ptr<kadro::Clock> clock)
    : view_(view), preferredFPS_(preferredFPS), timer_(std::move(main), std::move(clock)) {}

double TimerPlayheadDriver::rate() const {
    // A preferred rate wins over the screen. A missing view or screen, or a reported rate of 1 or
    // less, falls back to 60.
    if (preferredFPS_ > 0) return preferredFPS_;
    const QScreen* screen = view_ ? view_->screen() : nullptr;
    const double refresh = screen ? screen->refreshRate() : 0;
    return refresh > 1 ? refresh : 60;
}

void TimerPlayheadDriver::start() {
    // A second start keeps the running timer and its phase instead of restarting the interval.
    if (timer_.isActive() || !view_) return;
    // The rate is read once per start, so moving to another screen counts from the next start. At
    // 120 Hz the interval is about 8.33 ms.
    const auto interval =
        std::chrono::duration_cast<kadro::Duration>(std::chrono::duration<double>(1 / rate()));
    timer_.repeat(interval, [this] {
        // Looked up at each tick, so the callback may be set or replaced while the driver runs.
        if (onTick) onTick();
    });
}

void TimerPlayheadDriver::stop() {
    timer_.stop();
}

} // namespace norvi::editor

namespace norvi::editor {

std::unique_ptr<PlayheadDriving> makePlayheadDriver(QWidget* view, float preferredFPS, kadro::Executor main,
                                                    std::shared_ptr<kadro::Clock> clock) {
    return std::make_unique<TimerPlayheadDriver>(view, preferredFPS, std::move(main), std::move(clock));
}

} // namespace norvi::editor
