#pragma once

#include "NorviQuillonKit/Shim/Host/HostDataBuffer.h"

namespace kadro::shim {

// How a task ends for the host.
enum class HostTaskStatus : int32_t { done = 1, cancelled = 2, error = 3 };

// One task the host hands a plug-in's task agent; the agent owns it and deletes it once it is done.
class HostTask {
public:
    virtual ~HostTask() = default;
    virtual HostResult GetType(uint32_t* type) const = 0;
    virtual HostResult GetID(uint64_t* id) const = 0;
    // The argument of that type, owned by the task, or null.
    virtual const HostDataBuffer* GetArgumentOfType(uint32_t type) const = 0;
    // The host copies the buffer.
    virtual HostResult AddResult(const HostDataBuffer& result) = 0;
    virtual HostResult SetProgress(float progress) = 0;
    virtual HostResult SetDone(HostTaskStatus status) = 0;
};

}  // namespace kadro::shim
