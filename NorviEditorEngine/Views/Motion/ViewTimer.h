#pragma once

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <functional>
#include <memory>

namespace norvi::editor {

// A one-shot delay or a repeating timer of a view, run on the main executor and slept on a clock (the
// engine's runtime, so tests drive it with a manual clock). Starting again replaces what is pending;
// stopping or destroying it guarantees the action is not called any more. Main thread only.
class ViewTimer {
public:
    ViewTimer(kadro::Executor main, std::shared_ptr<kadro::Clock> clock);
    ~ViewTimer();
    ViewTimer(const ViewTimer&) = delete;
    ViewTimer& operator=(const ViewTimer&) = delete;

    // Calls `action` once after `delay`.
    void schedule(kadro::Duration delay, std::function<void()> action);
    // Calls `action` every `interval` until stopped.
    void repeat(kadro::Duration interval, std::function<void()> action);
    void stop();
    bool isActive() const noexcept { return active_; }

    kadro::Clock& clock() const noexcept { return *clock_; }
    const kadro::Executor& executor() const noexcept { return main_; }
    const std::shared_ptr<kadro::Clock>& sharedClock() const noexcept { return clock_; }
    double now() const; // the clock's time in seconds

private:
    struct State {
        std::uint64_t generation = 0;
    };
    void start(kadro::Duration interval, bool repeats, std::function<void()> action);

    kadro::Executor main_;
    std::shared_ptr<kadro::Clock> clock_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    kadro::TaskHandle task_;
    bool active_ = false;
};

} // namespace norvi::editor
