/*
 * Runs delayed and repeating actions as a coroutine that sleeps on the clock and then checks
 * whether it is still the current run. Each start and stop raises a shared generation number, and
 * a sleeper that wakes with an older number ends without calling its action.
 */
#include "NorviEditorEngine/Views/Motion/ViewTimer.h"

#include <asio/this_coro.hpp>

namespace norvi::editor {

ViewTimer::ViewTimer(kadro::Executor main, std::shared_ptr<kadro::Clock> clock)
    : main_(std::move(main)), clock_(std::move(clock)) {}

ViewTimer::~ViewTimer() {
    stop();
}

double ViewTimer::now() const {
    return std::chrono::duration<double>(clock_->now()).count();
}

void ViewTimer::schedule(kadro::Duration delay, std::function<void()> action) {
    start(delay, false, std::move(action));
}

void ViewTimer::repeat(kadro::Duration interval, std::function<void()> action) {
    start(interval, true, std::move(action));
}

void ViewTimer::stop() {
    ++state_->generation;
    active_ = false;
    task_.cancel();
}

void ViewTimer::start(kadro::Duration interval, bool repeats, std::function<void()> action) {
    stop();
    active_ = true;
    // Read after stop() has raised it, so this run matches and earlier ones do not.
    const std::uint64_t generation = state_->generation;
    std::weak_ptr<State> weak = state_;
    // Captures nothing: what the coroutine needs is passed as parameters, which live in its frame
    // after the lambda is gone.
    auto body = [](std::weak_ptr<State> weak, std::uint64_t generation, kadro::Clock* clock,
                   kadro::Duration interval, bool repeats, ViewTimer* timer,
                   std::function<void()> action) -> asio::awaitable<void> {
        do {
            co_await clock->sleep(interval);
            // The state dies with the timer, so a failed lock means `timer` must not be touched.
            const auto state = weak.lock();
            if (!state || state->generation != generation) co_return;
            // Cleared before the call, so an action that schedules again does not have its new
            // active flag overwritten.
            if (!repeats) timer->active_ = false;
            action();
        } while (repeats);
    };
    task_ =
        kadro::spawn(main_, body(weak, generation, clock_.get(), interval, repeats, this, std::move(action)),
                     "view timer");
}

} // namespace norvi::editor
