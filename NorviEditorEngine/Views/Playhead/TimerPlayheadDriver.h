#pragma once

#include "NorviEditorEngine/Core/Protocols/PlayheadDriving.h"
#include "NorviEditorEngine/Views/Motion/ViewTimer.h"

#include <QPointer>
#include <QWidget>

namespace norvi::editor {

// Ticks at the refresh rate of the screen that shows `view` (60 Hz without one), or at `preferredFPS`
// when that is above 0. Does nothing once the view is gone.
class TimerPlayheadDriver final : public PlayheadDriving {
public:
    TimerPlayheadDriver(QWidget* view, float preferredFPS, kadro::Executor main,
                        std::shared_ptr<kadro::Clock> clock);
    void start() override;
    void stop() override;
    bool isRunning() const override { return timer_.isActive(); }
    // The rate the next start ticks at.
    double rate() const;

private:
    QPointer<QWidget> view_;
    float preferredFPS_;
    ViewTimer timer_;
};

} // namespace norvi::editor

namespace norvi::editor {

// The display driver of a view: the timer driver above.
std::unique_ptr<PlayheadDriving> makePlayheadDriver(QWidget* view, float preferredFPS, kadro::Executor main,
                                                    std::shared_ptr<kadro::Clock> clock);

} // namespace norvi::editor
