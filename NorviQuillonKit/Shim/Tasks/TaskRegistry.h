#pragma once

#include "NorviQuillonKit/Quillon/QuillonABI.h"
#include "NorviQuillonKit/Shim/Host/HostTask.h"
#include "NorviQuillonKit/Shim/Tasks/TaskFamily.h"
#include "NorviQuillonKit/Shim/Tasks/TaskResult.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kadro::shim::QuillonTask {

inline constexpr int32_t kHostErrorInvalidArgument = -20043;
inline constexpr size_t kLiveTaskBound = 64;

// One admitted task, until it is finished.
struct LiveTask {
    std::unique_ptr<HostTask> task;
    const void* agent = nullptr;
    TaskFamily family = TaskFamily::dropToTrack;
    uint64_t taskID = 0;
    bool cancelled = false;
    double lastProgress = -1;
};

// Tokens marked cancelled, with the handler as it was when they were chosen.
struct PendingCancellations {
    std::vector<uint64_t> tokens;
    void* context = nullptr;
    void (*cancel)(void* context, uint64_t token) = nullptr;
    bool installed = false;
};

// The process's drop tasks: the installed handler and every live task of every instance, under one
// recursive lock. The lock is never held while the handler runs.
class Registry {
public:
    static Registry& shared();

    // Null removes the handler; a version-1 contract with an invoke replaces it; anything else is
    // refused (-20043) and the installed handler stays.
    int32_t setHandler(const QuillonTaskHandlerContractV1* contract);
    std::optional<QuillonTaskHandlerContractV1> handler() const;

    // The task's token, or none (the task left with the caller) when 64 tasks are live.
    std::optional<uint64_t> admit(std::unique_ptr<HostTask>& task, const void* agent, TaskFamily family,
                                  uint64_t taskID);
    // Ends a live task with the result (the cancelled result if it was cancelled); an unknown token
    // does nothing.
    void finish(uint64_t token, const TaskResult& result);
    void reportProgress(uint64_t token, double fraction);
    bool isCancelled(uint64_t token) const;
    // Marks the chosen live tasks that are not cancelled yet as cancelled.
    PendingCancellations markCancelled(const std::function<bool(const LiveTask&)>& chosen);

    size_t liveCount() const;

private:
    mutable std::recursive_mutex lock_;
    std::map<uint64_t, LiveTask> live_;
    uint64_t nextToken_ = 1;
    QuillonTaskHandlerContractV1 handler_{};
    bool installed_ = false;
};

}  // namespace kadro::shim::QuillonTask
