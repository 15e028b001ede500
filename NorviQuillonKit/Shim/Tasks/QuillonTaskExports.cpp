// The drop-task contract's plain exports: the installer and the sink table.
#include "NorviQuillonKit/Shim/Tasks/TaskRegistry.h"
#include "NorviQuillonKit/Shim/Tasks/TaskSink.h"

// These structs are exchanged by pointer, so a changed size would make separately built sides read
// different layouts; the build stops instead.
static_assert(sizeof(QuillonTaskHandlerContractV1) == 32 && sizeof(QuillonTaskRequestV1) == 88 &&
                  sizeof(QuillonTaskSinkV1) == 32 && sizeof(QuillonTaskCompletionV1) == 56,
              "the task contract's records keep their sizes");

extern "C" __attribute__((visibility("default"))) int32_t QuillonTask_SetHandlerV1(
    const QuillonTaskHandlerContractV1* contract) {
    // An exception must not cross the C boundary, so it becomes -20042, distinct from the -20043
    // of a refused contract.
    try {
        return kadro::shim::QuillonTask::Registry::shared().setHandler(contract);
    } catch (...) {
        return -20042;
    }
}

extern "C" __attribute__((visibility("default"))) const QuillonTaskSinkV1* QuillonTask_SinkV1(void) {
    return &kadro::shim::QuillonTask::kSink;
}
