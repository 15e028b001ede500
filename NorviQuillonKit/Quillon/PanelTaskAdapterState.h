#pragma once
#include "NorviQuillonKit/Quillon/PanelTaskAdapterLiveTask.h"
#include "NorviQuillonKit/Quillon/PanelTaskHandler.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quillon {

// The task adapter's process-wide state: the current handler and the live tasks, under one lock.
// The lock covers only reading the handler and updating the live map, never a call out.
class PanelTaskAdapterState {
public:
    static constexpr std::size_t maximumLiveTasks = 64;

    static PanelTaskAdapterState& shared();

    // A replaced handler applies from the next task on.
    void setHandler(std::shared_ptr<PanelTaskHandler> handler);
    std::shared_ptr<PanelTaskHandler> handler() const;

    // Stores the task under the token, or answers why not.
    std::optional<std::string> admit(std::shared_ptr<PanelTaskAdapterLiveTask> task, std::uint64_t token);
    // Records the running work; false (and the work cancelled) when the task is gone already.
    bool attach(kadro::TaskHandle work, std::uint64_t token, const PanelTaskAdapterLiveTask& task);
    // Hands a rising, valid fraction on to the task's recorder, in order; anything else is dropped.
    void reportProgress(std::uint64_t token, double fraction, const PanelTaskAdapterLiveTask& task);
    // Removes and returns the token's task (cancellation).
    std::shared_ptr<PanelTaskAdapterLiveTask> remove(std::uint64_t token);
    // Removes the token's entry when it still is `task` (the end of its work).
    void removeIfCurrent(std::uint64_t token, const PanelTaskAdapterLiveTask& task);
    std::size_t liveCount() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<PanelTaskHandler> handler_;
    std::map<std::uint64_t, std::shared_ptr<PanelTaskAdapterLiveTask>> live_;
};

} // namespace quillon
