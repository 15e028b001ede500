#pragma once

#include "NorviQuillonKit/Shim/Host/HostTaskAgent.h"

namespace kadro::shim {

// The effect's task agent: checks the host's drop tasks and hands them to the panel's handler through
// the task contract. It keeps no state; every task lives in the process's registry.
class Quillon_TaskAgent : public HostTaskAgent {
public:
    // Creation procedure 6; null (logged) when the object cannot be made.
    static void* Create();

    HostResult CancelAllTasks() override;
    HostResult CancelTask(uint64_t taskID) override;
    ~Quillon_TaskAgent() override = default;
    HostResult ReceiveTask(HostTask* task) override;
};

}  // namespace kadro::shim
