#pragma once

#include "NorviQuillonKit/Shim/Host/HostTask.h"

namespace kadro::shim {

// The effect's task agent as the host drives it.
class HostTaskAgent {
public:
    virtual ~HostTaskAgent() = default;
    // Takes ownership of the task.
    virtual HostResult ReceiveTask(HostTask* task) = 0;
    virtual HostResult CancelAllTasks() = 0;
    virtual HostResult CancelTask(uint64_t taskID) = 0;
};

}  // namespace kadro::shim
