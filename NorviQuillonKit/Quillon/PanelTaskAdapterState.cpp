/*
 * Tracks live tasks by token from admission until cancellation or the end of their work. A task
 * must be admitted before its work is attached or its progress reported. Those later calls also
 * pass the task itself, because a token can be reused once its entry is gone, and a late call from
 * an old task must not touch its successor.
 */
#include "NorviQuillonKit/Quillon/PanelTaskAdapterState.h"

#include <asio/post.hpp>
#include <cmath>

namespace quillon {

PanelTaskAdapterState& PanelTaskAdapterState::shared() {
    static auto* state = new PanelTaskAdapterState; // lives until the process ends
    return *state;
}

void PanelTaskAdapterState::setHandler(std::shared_ptr<PanelTaskHandler> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::shared_ptr<PanelTaskHandler> PanelTaskAdapterState::handler() const {
    std::lock_guard lock(mutex_);
    return handler_;
}

std::optional<std::string> PanelTaskAdapterState::admit(std::shared_ptr<PanelTaskAdapterLiveTask> task,
                                                        std::uint64_t token) {
    std::lock_guard lock(mutex_);
    // The duplicate check comes first, so a repeated token gets that answer even when the map is
    // full.
    if (live_.contains(token)) return "the panel is already running a task under this token";
    if (live_.size() >= maximumLiveTasks) return "the panel is already running as many tasks as it accepts";
    live_.emplace(token, std::move(task));
    return std::nullopt;
}

bool PanelTaskAdapterState::attach(kadro::TaskHandle work, std::uint64_t token,
                                   const PanelTaskAdapterLiveTask& task) {
    {
        std::lock_guard lock(mutex_);
        const auto it = live_.find(token);
        if (it != live_.end() && it->second.get() == &task) {
            it->second->work = work;
            return true;
        }
    }
    // Reached when the task was removed before its work was recorded. The lock is already
    // released, so a cancellation that calls back into this state cannot deadlock.
    work.cancel();
    return false;
}

void PanelTaskAdapterState::reportProgress(std::uint64_t token, double fraction,
                                           const PanelTaskAdapterLiveTask& task) {
    std::lock_guard lock(mutex_);
    const auto it = live_.find(token);
    if (it == live_.end() || it->second.get() != &task) return;
    auto& entry = *it->second;
    // The initial -1 lets a first report of 0 through. Reports of 0, 0.5, 0.5, 0.4, 1 deliver 0,
    // 0.5 and 1.
    if (!std::isfinite(fraction) || fraction < 0 || fraction > 1 || !(fraction > entry.lastAcceptedProgress))
        return;
    entry.lastAcceptedProgress = fraction;
    // Posting under the lock queues fractions in the order they were accepted, while the report
    // itself runs later, outside it. The captured recorder stays alive even if the entry is
    // removed meanwhile.
    asio::post(entry.deliveries, [recorder = entry.recorder, fraction] { recorder->report(fraction); });
}

std::shared_ptr<PanelTaskAdapterLiveTask> PanelTaskAdapterState::remove(std::uint64_t token) {
    std::lock_guard lock(mutex_);
    const auto it = live_.find(token);
    if (it == live_.end()) return nullptr;
    auto task = std::move(it->second);
    live_.erase(it);
    return task;
}

void PanelTaskAdapterState::removeIfCurrent(std::uint64_t token, const PanelTaskAdapterLiveTask& task) {
    std::lock_guard lock(mutex_);
    const auto it = live_.find(token);
    if (it != live_.end() && it->second.get() == &task) live_.erase(it);
}

std::size_t PanelTaskAdapterState::liveCount() const {
    std::lock_guard lock(mutex_);
    return live_.size();
}

} // namespace quillon
