/*
 * Keeps admitted tasks in a map keyed by token and brings each to its end. admit moves the task
 * in, and finish takes it out by its token, turns the result into a host status and calls SetDone.
 * The map, the token counter and the handler share one recursive lock. It stays held during calls
 * on the host's task, so a call back into the registry on the same thread does not deadlock.
 */
#include "NorviQuillonKit/Shim/Tasks/TaskRegistry.h"

#include "NorviQuillonKit/Shim/Log/ShimLog.h"
#include "NorviQuillonKit/Shim/Tasks/TaskResultWriter.h"

#include <cmath>

namespace kadro::shim::QuillonTask {

namespace {

// The host's status for the result, its buffers written when it completed.
HostTaskStatus statusFor(const LiveTask& entry, const TaskResult& result) {
    const char* family = FamilyName(entry.family);
    switch (result.kind) {
    case TaskResult::Kind::cancelled: return HostTaskStatus::cancelled;
    case TaskResult::Kind::failed:
        taskAgentLog().error("task {} ({}) failed with code {}: {}", entry.taskID, family, result.failureCode,
                             result.failureMessage);
        return HostTaskStatus::error;
    case TaskResult::Kind::completed: break;
    }
    std::string message;
    // Checked in full before the first write, so a bad result adds nothing to the host's task.
    if (!ValidateResult(result, entry.family, message)) {
        taskAgentLog().error("task {} ({}) result refused: {}", entry.taskID, family, message);
        return HostTaskStatus::error;
    }
    try {
        if (WriteResult(*entry.task, entry.family, result, message) != kHostSuccess) {
            taskAgentLog().error("task {} ({}) result not written: {}", entry.taskID, family, message);
            return HostTaskStatus::error;
        }
    } catch (...) {
        taskAgentLog().error("task {} ({}) result not written: the result could not be delivered", entry.taskID,
                             family);
        return HostTaskStatus::error;
    }
    return HostTaskStatus::done;
}

}  // namespace

Registry& Registry::shared() {
    static Registry registry;
    return registry;
}

int32_t Registry::setHandler(const QuillonTaskHandlerContractV1* contract) {
    std::lock_guard guard(lock_);
    if (!contract) {
        handler_ = {};
        installed_ = false;
        return 0;
    }
    if (contract->version == QUILLON_TASK_CONTRACT_VERSION && contract->invoke) {
        handler_ = *contract;
        installed_ = true;
        return 0;
    }
    taskAgentLog().error("refused a task handler: version {}, invoke {}", contract->version,
                         contract->invoke ? "present" : "missing");
    return kHostErrorInvalidArgument;
}

std::optional<QuillonTaskHandlerContractV1> Registry::handler() const {
    std::lock_guard guard(lock_);
    if (!installed_) return std::nullopt;
    return handler_;
}

std::optional<uint64_t> Registry::admit(std::unique_ptr<HostTask>& task, const void* agent, TaskFamily family,
                                        uint64_t taskID) {
    std::lock_guard guard(lock_);
    if (live_.size() >= kLiveTaskBound) return std::nullopt;
    const uint64_t token = nextToken_;
    // The count starts at 1 and wraps back to 1, so 0 is never issued as a token.
    nextToken_ = nextToken_ == UINT64_MAX ? 1 : nextToken_ + 1;
    live_.emplace(token, LiveTask{std::move(task), agent, family, taskID});
    return token;
}

void Registry::finish(uint64_t token, const TaskResult& result) {
    std::lock_guard guard(lock_);
    auto found = live_.find(token);
    if (found == live_.end()) return;
    // Taken out of the map before any host call, so a second finish for this token, even from
    // inside SetDone, finds nothing and does not end the task twice.
    LiveTask entry = std::move(found->second);
    live_.erase(found);
    // A task marked cancelled ends as cancelled even when the handler delivers a completed result,
    // so its files are not written.
    const HostTaskStatus status = statusFor(entry, entry.cancelled ? kCancelled : result);
    try {
        entry.task->SetDone(status);
    } catch (...) {
        taskAgentLog().error("task {} threw on SetDone", entry.taskID);
    }
    entry.task.reset();
}

void Registry::reportProgress(uint64_t token, double fraction) {
    std::lock_guard guard(lock_);
    auto found = live_.find(token);
    if (found == live_.end() || !std::isfinite(fraction) || fraction < 0 || fraction > 1) return;
    LiveTask& entry = found->second;
    // lastProgress starts at -1, so a first 0 passes. After 0.5, a report of 0.4 or 0.5 is dropped
    // and 0.6 goes to the host.
    if (fraction <= entry.lastProgress) return;
    entry.lastProgress = fraction;
    entry.task->SetProgress(static_cast<float>(fraction));
}

bool Registry::isCancelled(uint64_t token) const {
    std::lock_guard guard(lock_);
    auto found = live_.find(token);
    // Also false for a finished or unknown token.
    return found != live_.end() && found->second.cancelled;
}

PendingCancellations Registry::markCancelled(const std::function<bool(const LiveTask&)>& chosen) {
    std::lock_guard guard(lock_);
    // The handler is captured under the same lock as the tokens, so the caller can run cancel
    // after the lock is released. A token already marked is left out and gets no second cancel.
    PendingCancellations pending{{}, handler_.context, handler_.cancel, installed_};
    for (auto& [token, entry] : live_)
        if (!entry.cancelled && chosen(entry)) {
            entry.cancelled = true;
            pending.tokens.push_back(token);
        }
    return pending;
}

size_t Registry::liveCount() const {
    std::lock_guard guard(lock_);
    return live_.size();
}

}  // namespace kadro::shim::QuillonTask
