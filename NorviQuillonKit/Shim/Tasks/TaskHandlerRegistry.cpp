/*
 * Holds one copy of a drop-task handler contract in file-level state behind a mutex, so that
 * setting and reading it from different threads do not collide.
 */
#include "NorviQuillonKit/Shim/Tasks/TaskHandlerRegistry.h"

#include "NorviQuillonKit/Shim/Log/ShimLog.h"

#include <mutex>

namespace kadro::shim {

namespace {
std::recursive_mutex registryMutex;
std::optional<QuillonTaskHandlerContractV1> installed;
}  // namespace

TaskHandlerRegistry& TaskHandlerRegistry::shared() {
    static TaskHandlerRegistry registry;
    return registry;
}

int32_t TaskHandlerRegistry::setHandler(const QuillonTaskHandlerContractV1* contract) {
    std::lock_guard lock(registryMutex);
    if (!contract) {
        installed.reset();
        return 0;
    }
    if (contract->version == QUILLON_TASK_CONTRACT_VERSION && contract->invoke) {
        // Copied by value, so the caller's struct need not outlive this call, but what its context
        // points to is not copied.
        installed = *contract;
        return 0;
    }
    taskAgentLog().error("refused a task handler: version {}, invoke {}", contract->version,
                         contract->invoke ? "present" : "missing");
    return kHostErrorInvalidArgument;
}

std::optional<QuillonTaskHandlerContractV1> TaskHandlerRegistry::handler() const {
    std::lock_guard lock(registryMutex);
    return installed;
}

}  // namespace kadro::shim
